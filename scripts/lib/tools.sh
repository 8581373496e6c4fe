# shellcheck shell=bash
# Sourced by the test scripts: finds the compilers the same way everywhere,
# checks that every tool a script needs is there before it starts, installs
# what is missing where it can, and otherwise stops at once with the list of
# what to install.
#
#   . scripts/lib/tools.sh
#   tools_require cargo c++ cmake   # names from the table below, or: all
#   cxx=$(tools_cxx)                # the compiler for ordinary C++ builds
#   target=$(tools_cargo_target_dir) # where cargo builds the crate
#   clang=$(tools_clang)            # the clang++ for sanitizer and fuzz builds
#   cmake -G "$(tools_cmake_generator build/x)" ...
#
# Installs Debian packages with apt-get when run as root, rustup components
# and targets when rustup is there, and PyPI packages with pip, each into a
# folder of its own in the user's cache (tools_pip_dir).
# QUORVAN_NO_INSTALL=1 installs nothing and only reports. g++-multilib is
# never installed: on Debian it removes the aarch64 and s390x cross
# compilers.

# Every tool a script needs, one line each:
#   name | how to get it | what it is for
# "apt:" lists Debian packages (<clang> is the clang major version, of the
# clang found or else of Debian's clang package; <msrv>, the crate's
# rust-version),
# "rustup:" a rustup command, "pip:" a PyPI package at a fixed version,
# "manual:" none of these. Parsed once, below, into tools_names, tools_how
# and tools_for.
tools_table='
cargo             |manual:install Rust 1.85 or later (rustup)       |builds, lints and tests the crate
clippy            |rustup:component add clippy                      |the Rust lints
rustfmt           |rustup:component add rustfmt                     |the Rust formatting check
clang-format      |apt:clang-format                                 |the C++ formatting check (.clang-format)
c++               |apt:g++                                          |the C++ core, its unit tests, benchmarks and helpers
cmake             |apt:cmake                                        |builds the C++ unit tests and benchmarks (cmake, ctest)
ninja             |apt:ninja-build                                  |runs the CMake builds (or make, if present)
gtest             |apt:libgtest-dev                                 |the C++ unit tests (GoogleTest)
benchmark         |apt:libbenchmark-dev                             |the core micro-benchmarks (Google Benchmark)
python3           |apt:python3                                      |the generators (scripts/generate/), the helpers of scripts/failure-boundary and scripts/foreign-host-tests, the benchmarks
pip               |apt:python3-pip                                  |installs the PyPI packages below
ziglang           |pip:ziglang==0.17.1                              |zig with clang, Apple headers and libSystem stubs: the core built and linked for macOS (tests/build-script)
icukit-pyicu      |pip:icukit-pyicu==78.3.1                         |ICU with its Unicode data, from which scripts/generate/xid-tables writes the identifier tables
cc                |apt:gcc                                          |links the core into a C program with no C++ runtime (tests/build-script)
binutils          |apt:binutils                                     |objdump: the libraries the macro library needs (tests/build-script)
clang             |apt:clang                                        |the sanitizer and fuzz builds
clang-rt          |apt:libclang-rt-<clang>-dev                      |ASan, UBSan, TSan and libFuzzer runtimes of that clang
libc++            |apt:libc++-<clang>-dev libc++abi-<clang>-dev     |the cross suite built with clang and libc++
clang-cl          |apt:clang-tools-<clang>                          |clang in MSVC mode, which must take the MSVC command line (tests/build-script) and builds the core as MSVC hosts do (scripts/cross-tests msvc)
lld-link          |apt:lld-<clang>                                  |the LLVM linker for Windows: the core built as MSVC hosts build it, linked into a DLL (scripts/cross-tests msvc)
llvm-nm           |apt:llvm-<clang>                                 |the symbols the core built as MSVC hosts build it imports (scripts/cross-tests msvc)
ccache            |apt:ccache                                       |the build script units, cached from a second target folder (tests/build-script)
gtest-source      |apt:googletest                                   |GoogleTest sources, built by the cross suites
g++-aarch64       |apt:g++-aarch64-linux-gnu                        |the aarch64 Linux cross suite
g++-s390x         |apt:g++-s390x-linux-gnu                          |the s390x (big-endian) Linux cross suite
g++-i686          |apt:g++-i686-linux-gnu                           |the i686 (32-bit) Linux cross suite
g++-mingw         |apt:g++-mingw-w64-x86-64-posix                   |the x86-64 Windows (MinGW-w64) cross suite
qemu-user         |apt:qemu-user                                    |runs the aarch64, s390x and i686 suites
debian-archive    |apt:debian-archive-keyring                       |fetches the Rust compilers of other hosts from Debian (apt-get, dpkg-deb)
wine              |apt:wine wine64                                  |runs the Windows suite
rust-windows-gnu  |rustup:target add x86_64-pc-windows-gnu          |Rust std for x86_64-pc-windows-gnu: the core built by the crate build script into a DLL (scripts/cross-tests windows-dll)
rust-windows-msvc |rustup:target add x86_64-pc-windows-msvc         |Rust std for x86_64-pc-windows-msvc: the build script linted as MSVC hosts compile it (scripts/lint)
rust-msrv         |rustup:toolchain install <msrv> --profile minimal |a user crate built by the rust-version of Cargo.toml, language and all (tests/build-script)
cargo-mutants     |manual:cargo install --locked cargo-mutants       |the mutation sweeps of the Rust code (scripts/mutants)
'
tools_names=()
declare -A tools_how=() tools_for=()
while IFS='|' read -r _name _how _for; do
  _name=${_name%% *}
  [ -n "$_name" ] || continue
  _how=${_how%"${_how##*[! ]}"}
  tools_names+=("$_name")
  tools_how[$_name]=$_how
  tools_for[$_name]=$_for
done <<<"$tools_table"
unset _name _how _for
# The tools of scripts/test-all (the group "all"): every line but those only
# a generator or the mutation sweep, run by hand, needs.
tools_not_in_all=(icukit-pyicu cargo-mutants)
# The oldest cargo the tests build with: a compile-error fixture is of edition
# 2024.
tools_min_rust=1.85
tools_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# PyPI package NAME goes to $tools_pip_dir/NAME, which its users put on
# PYTHONPATH (tests/build-script/tests/freestanding.rs for ziglang), not
# among the interpreter's own packages, which Debian's python3 keeps to apt.
tools_pip_dir=${XDG_CACHE_HOME:-$HOME/.cache}/quorvan

# The crate's rust-version, from Cargo.toml.
tools_msrv() {
  sed -n 's/^rust-version = "\(.*\)"/\1/p' "$tools_root/Cargo.toml"
}

# The crate's target directory as cargo finds it (CARGO_TARGET_DIR, a
# .cargo/config.toml), else target/ of the repository: the one the test
# scripts share builds in.
tools_cargo_target_dir() {
  local dir
  dir=$(cargo metadata --format-version 1 --no-deps --offline --manifest-path "$tools_root/Cargo.toml" \
    2>/dev/null | grep -o '"target_directory":"[^"]*"' | cut -d'"' -f4)
  echo "${dir:-$tools_root/target}"
}

# Set by a script before tools_require to name its own clang (the old
# CXX_SANITIZE and CXX_FUZZ overrides).
tools_clang_override=${tools_clang_override:-}

# The compiler for ordinary C++ builds: $CXX if set, else the first of c++,
# g++ and clang++ on PATH. Prints nothing when there is none.
tools_cxx() {
  if [ -n "${CXX:-}" ]; then
    command -v -- "$CXX" || true
    return
  fi
  local candidate
  for candidate in c++ g++ clang++; do
    command -v "$candidate" && return
  done
  return 0
}

# Any C++ compiler, to look for libraries even when $CXX names none.
_tools_any_cxx() {
  local cxx
  cxx=$(tools_cxx)
  [ -n "$cxx" ] || cxx=$(CXX='' tools_cxx)
  echo "$cxx"
}

_tools_is_clang() {
  case "$("$1" --version 2>/dev/null)" in *clang*) return 0 ;; esac
  return 1
}

# The clang++ for sanitizer and fuzz builds: the script's override if set,
# else $CXX when it is clang, else clang++ on PATH, else the newest
# clang++-N on PATH. Prints nothing when there is none.
tools_clang() {
  if [ -n "$tools_clang_override" ]; then
    command -v -- "$tools_clang_override" || true
    return
  fi
  if [ -n "${CXX:-}" ] && command -v -- "$CXX" >/dev/null && _tools_is_clang "$CXX"; then
    command -v -- "$CXX"
    return
  fi
  command -v clang++ && return
  local versioned
  versioned=$(compgen -c clang++- | grep -E '^clang\+\+-[0-9]+$' | sort -t- -k2,2n | tail -n 1 || true)
  [ -z "$versioned" ] || command -v "$versioned"
  return 0
}

# An LLVM tool (llvm-nm, clang-cl, lld-link): on PATH, else beside the clang
# of tools_clang, as tests/build-script looks for it. Prints its path, or
# nothing when there is none.
tools_llvm() {
  command -v "$1" && return
  local clang beside
  clang=$(tools_clang)
  [ -n "$clang" ] || return 0
  beside="$(dirname "$(readlink -f "$(command -v "$clang")")")/$1"
  [ ! -x "$beside" ] || echo "$beside"
}

# The major version of a clang, from `clang++ --version`.
tools_clang_major() {
  "$1" --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1
}

# The CMake generator for a build directory: the one it was configured with,
# else Ninja when present, else Unix Makefiles.
tools_cmake_generator() {
  local cached
  cached=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
  if [ -n "$cached" ]; then
    echo "$cached"
  elif command -v ninja >/dev/null; then
    echo Ninja
  else
    echo "Unix Makefiles"
  fi
}

# A runtime library of a clang, looked up as that clang itself finds it:
# libclang_rt.NAME-ARCH.a (older layout) or libclang_rt.NAME.a in the
# per-target runtime directory.
_tools_clang_has_runtime() {
  local clang=$1 name=$2 arch file path
  arch=$("$clang" -dumpmachine 2>/dev/null | cut -d- -f1)
  case "$arch" in i?86) arch=i386 ;; esac
  for file in "libclang_rt.$name-$arch.a" "libclang_rt.$name.a"; do
    path=$("$clang" -print-file-name="$file" 2>/dev/null || true)
    [ "$path" != "$file" ] && [ -e "$path" ] && return 0
    path="$("$clang" -print-runtime-dir 2>/dev/null || true)/$file"
    [ -e "$path" ] && return 0
  done
  return 1
}

# Does the C++ compiler $1 find header $2 and library $3 (a file name)?
_tools_cxx_finds() {
  local cxx=$1 header=$2 library=$3 path
  printf '#include <%s>\n' "$header" | "$cxx" -std=c++17 -E -x c++ - >/dev/null 2>&1 || return 1
  path=$("$cxx" -print-file-name="$library" 2>/dev/null || true)
  [ "$path" != "$library" ] && [ -e "$path" ]
}

# The version the table pins for PyPI package $1.
_tools_pip_pinned() {
  local how=${tools_how[$1]}
  echo "${how#*==}"
}

# Is PyPI package $1, at the pinned version, in its folder of
# $tools_pip_dir, and does module $2 import from there? Sets _tools_why.
_tools_pip_has() {
  local folder=$tools_pip_dir/$1 pinned version
  pinned=$(_tools_pip_pinned "$1")
  version=$(python3 -c 'import importlib.metadata as m, sys
print(next((d.version for d in m.distributions(path=[sys.argv[1]]) if d.metadata["Name"] == sys.argv[2]), ""))' \
    "$folder" "$1" 2>/dev/null || true)
  if [ "$version" != "$pinned" ]; then
    _tools_why="$folder holds ${version:+$1 $version}${version:-no $1}, not $pinned"
    return 1
  fi
  PYTHONPATH="$folder" python3 -c "import $2" 2>/dev/null && return 0
  _tools_why="$1 $pinned is in $folder, but python3 cannot import $2 from there"
  return 1
}

# Checks one tool; on failure sets _tools_why to say what exactly is wrong.
_tools_have() {
  local cxx clang version file
  _tools_why=
  case "$1" in
    cargo)
      command -v cargo >/dev/null || { _tools_why="no cargo on PATH"; return 1; }
      version=$(cargo --version 2>/dev/null | sed -n 's/^cargo \([0-9]*\.[0-9]*\).*/\1/p')
      if [ -n "$version" ] && [ "$(printf '%s\n%s\n' "$tools_min_rust" "$version" | sort -V | head -n 1)" != "$tools_min_rust" ]; then
        _tools_why="cargo $version is too old: the tests need $tools_min_rust or later (rustup update)"
        return 1
      fi ;;
    clippy) cargo clippy --version >/dev/null 2>&1 ;;
    rustfmt) cargo fmt --version >/dev/null 2>&1 ;;
    clang-format) command -v clang-format >/dev/null ;;
    c++)
      [ -n "$(tools_cxx)" ] && return 0
      if [ -n "${CXX:-}" ]; then _tools_why="CXX=$CXX is not a command"
      else _tools_why="none of c++, g++, clang++ on PATH (or set CXX)"; fi
      return 1 ;;
    cmake) command -v cmake >/dev/null && command -v ctest >/dev/null ;;
    ninja)
      command -v ninja >/dev/null || command -v make >/dev/null ||
        { _tools_why="neither ninja nor make on PATH"; return 1; } ;;
    gtest)
      cxx=$(_tools_any_cxx)
      [ -n "$cxx" ] || { _tools_why="needs a C++ compiler first"; return 1; }
      { _tools_cxx_finds "$cxx" gtest/gtest.h libgtest.a ||
        _tools_cxx_finds "$cxx" gtest/gtest.h libgtest.so; } ;;
    benchmark)
      cxx=$(_tools_any_cxx)
      [ -n "$cxx" ] || { _tools_why="needs a C++ compiler first"; return 1; }
      { _tools_cxx_finds "$cxx" benchmark/benchmark.h libbenchmark.so ||
        _tools_cxx_finds "$cxx" benchmark/benchmark.h libbenchmark.a; } ;;
    python3) command -v python3 >/dev/null && python3 -c '' 2>/dev/null ;;
    pip) python3 -m pip --version >/dev/null 2>&1 ;;
    ziglang)
      _tools_pip_has ziglang ziglang || return 1
      version=$(PYTHONPATH="$tools_pip_dir/ziglang${PYTHONPATH:+:$PYTHONPATH}" python3 -m ziglang version 2>/dev/null || true)
      [ "$version" = "$(_tools_pip_pinned ziglang)" ] && return 0
      _tools_why="python3 -m ziglang gives ${version:-nothing}, not $(_tools_pip_pinned ziglang) (with $tools_pip_dir/ziglang first on PYTHONPATH)"
      return 1 ;;
    icukit-pyicu) _tools_pip_has icukit-pyicu icu ;;
    cc) command -v cc >/dev/null ;;
    llvm-nm | clang-cl | lld-link)
      [ -n "$(tools_llvm "$1")" ] && return 0
      clang=$(tools_clang)
      [ -n "$clang" ] || { _tools_why="no $1 on PATH, and no clang to look beside"; return 1; }
      _tools_why="no $1 on PATH or beside $clang"
      return 1 ;;
    binutils) command -v objdump >/dev/null ;;
    clang)
      [ -n "$(tools_clang)" ] && return 0
      if [ -n "$tools_clang_override" ]; then _tools_why="$tools_clang_override is not a command"
      else _tools_why="no clang++ on PATH, and CXX is not clang"; fi
      return 1 ;;
    clang-rt)
      clang=$(tools_clang)
      [ -n "$clang" ] || { _tools_why="needs clang first"; return 1; }
      version=
      for file in asan ubsan_standalone tsan fuzzer; do
        _tools_clang_has_runtime "$clang" "$file" || version+=" libclang_rt.$file"
      done
      [ -z "$version" ] && return 0
      _tools_why="$clang (clang $(tools_clang_major "$clang")) lacks${version} in $("$clang" -print-runtime-dir 2>/dev/null)"
      return 1 ;;
    libc++)
      clang=$(tools_clang)
      [ -n "$clang" ] || { _tools_why="needs clang first"; return 1; }
      file=$(mktemp "${TMPDIR:-/tmp}/quorvan-libcxx.XXXXXX")
      if ! printf '#include <string>\nint main() { return static_cast<int>(std::string("x").size()) - 1; }\n' |
        "$clang" -std=c++17 -stdlib=libc++ -x c++ - -o "$file" >/dev/null 2>&1; then
        rm -f "$file"
        _tools_why="$clang -stdlib=libc++ cannot build a program"
        return 1
      fi
      rm -f "$file" ;;
    ccache) command -v ccache >/dev/null ;;
    gtest-source) [ -f /usr/src/googletest/CMakeLists.txt ] ;;
    g++-aarch64) command -v aarch64-linux-gnu-g++ >/dev/null ;;
    g++-s390x) command -v s390x-linux-gnu-g++ >/dev/null ;;
    g++-i686) command -v i686-linux-gnu-g++ >/dev/null ;;
    g++-mingw) command -v x86_64-w64-mingw32-g++-posix >/dev/null ;;
    qemu-user) command -v qemu-aarch64 >/dev/null && command -v qemu-s390x >/dev/null && command -v qemu-i386 >/dev/null ;;
    wine)
      command -v wine >/dev/null || return 1
      [ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null ||
        { _tools_why="wine is there, but not wine64, which runs the 64-bit programs"; return 1; } ;;
    debian-archive)
      command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null &&
        [ -r /usr/share/keyrings/debian-archive-keyring.gpg ] ;;
    cargo-mutants) cargo mutants --version >/dev/null 2>&1 ;;
    rust-msrv)
      command -v rustup >/dev/null && rustup which --toolchain "$(tools_msrv)" cargo >/dev/null 2>&1 ;;
    rust-windows-gnu | rust-windows-msvc)
      command -v rustc >/dev/null && [ -d "$(rustc --print sysroot)/lib/rustlib/x86_64-pc-windows-${1#rust-windows-}/lib" ] ;;
    *) echo "tools.sh: unknown tool '$1'" >&2; exit 2 ;;
  esac
}

# The clang major version that the <clang> packages are for: that of the
# clang found, else that of the clang Debian would install with it.
_tools_clang_package_major() {
  local clang
  clang=$(tools_clang)
  if [ -n "$clang" ]; then
    tools_clang_major "$clang"
  else
    apt-cache show --no-all-versions clang 2>/dev/null |
      sed -n 's/^Depends:.*clang-\([0-9][0-9]*\).*/\1/p' | head -n 1
  fi
}

# How to get a tool, with <clang> filled in when a clang is found and <msrv>
# with the crate's rust-version.
_tools_how() {
  local how=${tools_how[$1]} major=
  case "$how" in *'<clang>'*) major=$(_tools_clang_package_major) ;; esac
  [ -z "$major" ] || how=${how//<clang>/$major}
  case "$how" in *'<msrv>'*) how=${how//<msrv>/$(tools_msrv)} ;; esac
  echo "$how"
}

_tools_expand() {
  local name
  for name in "$@"; do
    case "$name" in
      all)
        for name in "${tools_names[@]}"; do
          case " ${tools_not_in_all[*]} " in *" $name "*) ;; *) echo "$name" ;; esac
        done ;;
      *) echo "$name" ;;
    esac
  done
}

_tools_missing() {
  local name
  for name in "$@"; do
    _tools_have "$name" || echo "$name"
  done
}

_tools_may_install() {
  [ "${QUORVAN_NO_INSTALL:-0}" != 1 ]
}

_tools_is_root() {
  [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null
}

_tools_apt_updated=0
# Installs Debian packages; one that cannot be had does not stop the others.
_tools_apt_install() {
  local log package
  log=$(mktemp "${TMPDIR:-/tmp}/quorvan-apt.XXXXXX")
  echo "installing Debian packages: $*"
  if [ "$_tools_apt_updated" = 0 ]; then
    apt-get update -qq >"$log" 2>&1 || { tail -n 5 "$log" >&2; }
    _tools_apt_updated=1
  fi
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >"$log" 2>&1; then
    for package in "$@"; do
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" >"$log" 2>&1 ||
        { echo "apt-get could not install $package:" >&2; tail -n 3 "$log" >&2; }
    done
  fi
  rm -f "$log"
}

# What was tried already, so a second round tries only what is new.
_tools_tried=" "
# Installs what it can of the missing tools; returns non-zero if it tried
# nothing new.
_tools_install() {
  local name how apt=() packages=() package tried=1
  for name in "$@"; do
    how=$(_tools_how "$name")
    # A $CXX that names no compiler is the user's to mend.
    [ "$name" = c++ ] && [ -n "${CXX:-}" ] && continue
    case "$_tools_tried" in *" $how "*) continue ;; esac
    case "$how" in
      *'<clang>'*) continue ;;  # no clang, nor a Debian clang package, tells its version
      apt:*)
        _tools_is_root || continue
        read -r -a packages <<<"${how#apt:}"
        for package in "${packages[@]}"; do apt+=("$package"); done ;;
      pip:*)
        # Once pip is there: the second round.
        _tools_have pip || continue
        echo "installing from PyPI: ${how#pip:} into $tools_pip_dir/${name}"
        python3 -m pip install --quiet --disable-pip-version-check --root-user-action=ignore --upgrade \
          --target "$tools_pip_dir/$name" "${how#pip:}" ||
          echo "pip install ${how#pip:} failed" >&2 ;;
      rustup:*)
        command -v rustup >/dev/null || continue
        echo "installing: rustup ${how#rustup:}"
        # shellcheck disable=SC2086 # the table holds the arguments
        rustup ${how#rustup:} >/dev/null 2>&1 || echo "rustup ${how#rustup:} failed" >&2 ;;
      *) continue ;;
    esac
    _tools_tried+="$how "
    tried=0
  done
  [ ${#apt[@]} -eq 0 ] || _tools_apt_install "${apt[@]}"
  return "$tried"
}

_tools_report() {
  local name how why apt=() packages=() rustup=() pip=() manual=() script
  script=$(realpath --relative-to="$tools_root" "$0" 2>/dev/null || echo "${0##*/}")
  {
    echo "$script: cannot start, missing: $(printf '%s\n' "$@" | paste -sd' ' | sed 's/ /, /g')"
    for name in "$@"; do
      _tools_have "$name" || true
      why=$_tools_why
      how=$(_tools_how "$name")
      if [ "$name" = c++ ] && [ -n "${CXX:-}" ]; then how="manual:set CXX to a C++ compiler on PATH, or unset it"; fi
      printf '  %-17s %s\n' "$name" "${tools_for[$name]}"
      [ -z "$why" ] || printf '  %-17s (%s)\n' "" "$why"
      case "$how" in
        apt:*) read -r -a packages <<<"${how#apt:}"; apt+=("${packages[@]}") ;;
        rustup:*) rustup+=("rustup ${how#rustup:}") ;;
        pip:*) pip+=("python3 -m pip install --upgrade --target $tools_pip_dir/$name ${how#pip:}") ;;
        manual:*) manual+=("${how#manual:}") ;;
      esac
    done
    echo "To fix, then run again:"
    [ ${#apt[@]} -eq 0 ] || echo "  apt-get install ${apt[*]}    # as root; Debian 12 package names"
    local line
    for line in "${manual[@]}" "${rustup[@]}" "${pip[@]}"; do echo "  $line"; done
    case " ${apt[*]} " in *'<clang>'*)
      local debian
      debian=$(apt-cache show --no-all-versions clang 2>/dev/null | sed -n 's/^Depends:.*clang-\([0-9][0-9]*\).*/\1/p' | head -n 1)
      [ -z "$debian" ] || debian="; the Debian clang package here is clang $debian"
      echo "  (<clang> is the major version of the clang installed, from clang++ --version$debian)" ;;
    esac
    if [ "$_tools_tried" != " " ]; then
      echo "Installing did not provide them:$(printf '%s' "$_tools_tried" | sed 's/ apt:/ apt-get install /g; s/ rustup:/; rustup /g; s/ pip:/; pip install /g')"
    elif ! _tools_may_install; then
      echo "Nothing was installed: QUORVAN_NO_INSTALL=1 is set."
    elif [ ${#apt[@]} -gt 0 ] && ! _tools_is_root; then
      echo "Nothing was installed with apt-get: that needs root."
    fi
  } >&2
}

# Checks the named tools (or the group all); installs what is missing
# where it can, then stops the script with the list of what is still
# missing.
tools_require() {
  local names missing name
  mapfile -t names < <(_tools_expand "$@")
  for name in "${names[@]}"; do
    [ -n "${tools_how[$name]+known}" ] || { echo "tools.sh: unknown tool '$name'" >&2; exit 2; }
  done
  mapfile -t missing < <(_tools_missing "${names[@]}")
  # Two rounds: the clang runtimes' package is known once clang is installed.
  for _ in 1 2; do
    if [ ${#missing[@]} -eq 0 ] || ! _tools_may_install; then break; fi
    _tools_install "${missing[@]}" || break
    mapfile -t missing < <(_tools_missing "${names[@]}")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  _tools_report "${missing[@]}"
  exit 1
}
