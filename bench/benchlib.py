"""Helpers shared by the build benchmarks: generated user crates in a
temporary directory, cargo runs timed from outside, an interleaved runner and
the machine description printed beside every figure."""

import io
import json
import os
import platform
import random
import shutil
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
REFERENCE_MACRO = REPO / "bench" / "reference-macro"
# The `const fn` crate many users write these arrays with instead.
HEX_LITERAL = "1"


def machine() -> str:
    def first_line(cmd):
        try:
            return subprocess.run(cmd, capture_output=True, text=True).stdout.splitlines()[0]
        except (OSError, IndexError):
            return "?"

    cpu = "?"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    load = " ".join(f"{x:.2f}" for x in os.getloadavg())
    return (
        f"machine: {os.cpu_count()} cores ({cpu}), {platform.system()} {platform.release()}, "
        f"load {load}\n{first_line(['rustc', '-V'])}; {first_line(['c++', '--version'])}"
    )


def scratch_dir(prefix: str) -> Path:
    """A temporary directory for generated crates, removed at exit unless
    QUORVAN_BENCH_KEEP is set."""
    path = Path(tempfile.mkdtemp(prefix=prefix))
    if not os.environ.get("QUORVAN_BENCH_KEEP"):
        import atexit

        atexit.register(shutil.rmtree, path, True)
    return path


def write_crate(root: Path, name: str, lib_rs: str, deps: dict, registry=None) -> Path:
    """A library crate `name` under `root` with path dependencies `deps`
    (crate name to directory) and dependencies from the crates registry
    `registry` (crate name to version requirement, or to a TOML table)."""
    crate = root / name
    (crate / "src").mkdir(parents=True, exist_ok=True)
    dep_lines = "".join(f'{dep} = {{ path = "{path}" }}\n' for dep, path in deps.items())
    # A requirement that is a TOML table (`{ version = "1", features = [..] }`)
    # is written as it stands.
    dep_lines += "".join(
        f"{dep} = {version}\n" if version.startswith("{") else f'{dep} = "{version}"\n'
        for dep, version in (registry or {}).items()
    )
    (crate / "Cargo.toml").write_text(
        f'[package]\nname = "{name}"\nversion = "0.0.0"\nedition = "2021"\npublish = false\n\n'
        f"[dependencies]\n{dep_lines}\n[workspace]\n"
    )
    (crate / "src" / "lib.rs").write_text(lib_rs)
    return crate


class Sample:
    """One timed build: wall-clock seconds, CPU seconds of every process it
    ran, user-space instructions (None where perf cannot count them), and
    the peak resident memory of its largest process in KiB (None where it
    was not measured)."""

    def __init__(self, wall, cpu, instructions, peak_kib=None):
        self.wall, self.cpu, self.instructions, self.peak_kib = wall, cpu, instructions, peak_kib


def _perf_counts() -> bool:
    try:
        done = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "true"], capture_output=True, text=True)
    except OSError:
        return False
    return done.returncode == 0 and "not supported" not in done.stderr and "<not counted>" not in done.stderr


PERF_COUNTS = _perf_counts()


def cargo_build(crate: Path, target_dir: Path, incremental: bool, extra=(), env=None, refused=None) -> Sample:
    """Times `cargo build` of `crate`; fails loudly on a build error, or, with
    `refused` (a message), unless the build fails with that error. `env`
    adds to the environment."""
    env = dict(os.environ, **(env or {}), CARGO_TARGET_DIR=str(target_dir), CARGO_INCREMENTAL="1" if incremental else "0")
    command = ["cargo", "build", "--quiet", "--lib", *extra]
    counts = crate / "perf-stat.csv"
    if PERF_COUNTS:
        command = ["perf", "stat", "-x,", "-e", "instructions:u", "-o", str(counts), "--", *command]
    start = time.perf_counter()
    status, stderr, usage = _run(command, crate, env)
    elapsed = time.perf_counter() - start
    if refused is None and status != 0:
        raise SystemExit(f"cargo build failed in {crate}:\n{stderr}")
    if refused is not None and (status == 0 or f"error: {refused}" not in stderr):
        raise SystemExit(f"cargo build in {crate} was to fail with \"{refused}\", and gave:\n{stderr}")
    instructions = None
    if PERF_COUNTS:
        for line in counts.read_text().splitlines():
            fields = line.split(",")
            if len(fields) > 2 and fields[2].startswith("instructions") and fields[0].isdigit():
                instructions = int(fields[0])
    return Sample(elapsed, usage.ru_utime + usage.ru_stime, instructions, usage.ru_maxrss)


def _run(command, cwd: Path, env):
    """Runs `command` to its end: its exit status, its stderr, and the
    resource use of it and every process it waited for (on Linux, ru_maxrss
    is the largest of their peaks, in KiB)."""
    with tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        err.seek(0)
        return process.returncode, err.read().decode(errors="replace"), usage


def callgrind_instructions(command, cwd: Path, logs: Path, env=None) -> int:
    """Instructions of `command` and every process it starts, counted by
    valgrind's callgrind where perf cannot count (no hardware counters):
    deterministic, so one run is enough, and within a few per cent of
    perf's user-space count. Fails loudly when the command fails."""
    shutil.rmtree(logs, ignore_errors=True)
    logs.mkdir(parents=True)
    wrapped = ["valgrind", "--tool=callgrind", "--trace-children=yes", "--callgrind-out-file=/dev/null"]
    done = subprocess.run([*wrapped, f"--log-file={logs}/%p", *command], cwd=cwd, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{command} failed under callgrind in {cwd}:\n{done.stderr}")
    total = 0
    for log in logs.iterdir():
        for line in log.read_text().splitlines():
            if "I   refs:" in line:
                total += int(line.split()[-1].replace(",", ""))
    return total


def rebuild(crate: Path, target_dir: Path, incremental: bool, refused=None) -> Sample:
    """Rebuilds only the user crate: its source is touched, its dependencies
    are already built in `target_dir`. `refused` as for cargo_build."""
    os.utime(crate / "src" / "lib.rs")
    return cargo_build(crate, target_dir, incremental, refused=refused)


def interleaved(variants: dict, runs: int, seed: int = 1) -> dict:
    """Runs each variant's timing function `runs` times, alternating between
    them (each round in a fresh random order), so drift in the machine's speed
    falls on every variant alike. Returns name -> list of samples."""
    order = list(variants)
    rng = random.Random(seed)
    times = {name: [] for name in order}
    for _ in range(runs):
        rng.shuffle(order)
        for name in order:
            times[name].append(variants[name]())
    return times


def median(xs):
    return statistics.median(xs)


def walls(samples):
    return [x.wall for x in samples]


def spread(samples) -> str:
    """Wall time: median [min–max] in seconds."""
    xs = walls(samples)
    return f"{median(xs):.3f} s [{min(xs):.3f}–{max(xs):.3f}]"


def ratios(samples, baseline) -> str:
    """Median ratios samples / baseline: of wall time, of the per-round
    wall-time ratios (rounds ran back to back), of CPU time and of
    instructions (the last two are far less sensitive to other load)."""
    wall = median(walls(samples)) / median(walls(baseline))
    paired = median([x.wall / y.wall for x, y in zip(samples, baseline)])
    cpu = median([x.cpu for x in samples]) / median([y.cpu for y in baseline])
    text = f"ratio {wall:.3f} (paired {paired:.3f}, cpu {cpu:.3f}"
    if all(x.instructions for x in samples + baseline):
        insns = median([x.instructions for x in samples]) / median([y.instructions for y in baseline])
        text += f", instructions {insns:.3f}"
    return text + ")"


def extra_per_item(samples, baseline, n) -> str:
    """(median - baseline median) / n, in microseconds of wall and CPU time."""
    wall = (median(walls(samples)) - median(walls(baseline))) / n * 1e6
    cpu = (median([x.cpu for x in samples]) - median([y.cpu for y in baseline])) / n * 1e6
    return f"{wall:+.1f} µs wall ({cpu:+.1f} µs cpu)"


def _git(*args, cwd=REPO):
    """A git command's output, or None when it fails."""
    try:
        done = subprocess.run(["git", *args], cwd=cwd, capture_output=True, text=True)
    except OSError:
        return None
    return done.stdout.strip() if done.returncode == 0 else None


class Tree:
    """Another tree of this crate, given as `NAME=REV` (a git revision of this
    repository, checked out here with `git archive`) or, for a run nobody
    needs to repeat, `NAME=DIR`. `commit` is the abbreviated hash that
    reproduces the tree, None for a folder no commit of this repository
    holds as it stands."""

    def __init__(self, argument: str, root: Path):
        self.argument = argument
        self.name, _, value = argument.partition("=")
        if not self.name or not value:
            raise SystemExit(f"{argument}: expected NAME=REV (a git revision) or NAME=DIR")
        if Path(value).is_dir():
            self.folder = Path(value).resolve()
            self.commit = _folder_commit(self.folder)
            return
        full = _git("rev-parse", "--verify", "--quiet", f"{value}^{{commit}}")
        if not full:
            raise SystemExit(f"{argument}: {value} is neither a revision of {REPO} nor a folder")
        self.commit = _git("rev-parse", "--short", full)
        self.folder = root / f"tree-{self.commit}"
        if not self.folder.exists():
            archive = subprocess.run(["git", "archive", "--format=tar", full], cwd=REPO, capture_output=True, check=True)
            with tarfile.open(fileobj=io.BytesIO(archive.stdout)) as tar:
                # Python 3.12 warns unless told what a member may be.
                options = {"filter": "data"} if hasattr(tarfile, "data_filter") else {}
                tar.extractall(self.folder, **options)

    def label(self) -> str:
        """NAME=COMMIT, as the command a run records names it."""
        return f"{self.name}={self.commit}" if self.commit else self.argument


def _folder_commit(folder: Path):
    """The abbreviated commit of a folder that is a git checkout with no
    change, not even an untracked file (the snapshots copy whole folders),
    when this repository has that commit; else None."""
    if _git("rev-parse", "--show-toplevel", cwd=folder) != str(folder):
        return None
    # No optional locks: a status of someone else's checkout writes nothing.
    if _git("--no-optional-locks", "status", "--porcelain", cwd=folder) != "":
        return None
    head = _git("rev-parse", "HEAD", cwd=folder)
    if not head or _git("cat-file", "-e", f"{head}^{{commit}}") is None:
        return None
    return _git("rev-parse", "--short", head)


def trees(arguments, root: Path, saving: bool):
    """The trees of `--quorvan-tree` (or `--tree`) arguments. A saved run
    records its command for others to repeat, so there every tree must be a
    commit: a folder alone would name a place on this machine."""
    found = [Tree(argument, root) for argument in arguments]
    unnamed = [tree.argument for tree in found if not tree.commit]
    if saving and unnamed:
        raise SystemExit(
            f"{', '.join(unnamed)}: a saved run names each tree by its commit, and no commit of this "
            "repository holds that folder as it stands; give a revision (NAME=REV), or commit the changes"
        )
    return found


def snapshot_macro_crate(root: Path, source: Path = REPO, name: str = "quorvan") -> Path:
    """A copy of the macro crate's package files (of this tree, or of another
    copy `source`) under `root`, so that edits to the working tree during a
    run cannot trigger a rebuild mid-measurement."""
    dest = root / name
    dest.mkdir(parents=True)
    for file in ("Cargo.toml", "Cargo.lock", "build.rs", "README.md"):
        shutil.copy2(source / file, dest / file)
    shutil.copytree(source / "src", dest / "src")
    shutil.copytree(source / "buildscript", dest / "buildscript")
    shutil.copytree(source / "core", dest / "core", ignore=shutil.ignore_patterns("tests"))
    return dest


def seed_lockfile(crate: Path) -> None:
    """Starts the user crate from the macro crate's lock file, so the build
    dependencies resolve to the versions already known to work (and cached)."""
    shutil.copy2(REPO / "Cargo.lock", crate / "Cargo.lock")


def byte_array(values) -> str:
    """An array expression written the way the macros expand: `[1u8, 2u8]`."""
    return "[" + ", ".join(f"{b}u8" for b in values) + "]"


class Saved:
    """With `--save PATH`, what a benchmark prints goes to PATH.txt as well
    as to the terminal, and the samples behind it to PATH.json, which
    bench/render-charts reads. Without it, both are no-ops."""

    def __init__(self, path, command):
        self.path = Path(path) if path else None
        self.results = []
        self.command = command
        self._stdout = sys.stdout
        if self.path:
            self.path.parent.mkdir(parents=True, exist_ok=True)
            self._text = open(self.path.with_suffix(".txt"), "w")
            sys.stdout = self

    def write(self, text):
        self._stdout.write(text)
        self._text.write(text)

    def flush(self):
        self._stdout.flush()
        self._text.flush()

    def add(self, samples, **labels):
        """One variant's samples under the labels that identify it."""
        self.results.append(
            dict(
                labels,
                wall=[x.wall for x in samples],
                cpu=[x.cpu for x in samples],
                instructions=[x.instructions for x in samples],
                peak_kib=[x.peak_kib for x in samples],
            )
        )

    def close(self, machine_text):
        if not self.path:
            return
        sys.stdout = self._stdout
        self._text.close()
        document = {"command": self.command, "machine": machine_text, "results": self.results}
        self.path.with_suffix(".json").write_text(json.dumps(document, indent=1) + "\n")
        print(f"saved {self.path.with_suffix('.txt')} and {self.path.with_suffix('.json')}")


TREE_OPTIONS = ("--quorvan-tree",)


def command_line(named=()) -> str:
    """The command as typed from the repository root, for the saved output,
    with each tree of `named` given by its commit (`before=b3cddf8`), so that
    anyone can run it again from a clone."""
    script = Path(sys.argv[0]).resolve()
    try:
        script = script.relative_to(REPO)
    except ValueError:
        pass
    labels = {tree.argument: tree.label() for tree in named}
    words, after_option = [str(script)], False
    for word in sys.argv[1:]:
        option, equals, value = word.partition("=")
        if after_option:
            word = labels.get(word, word)
        elif equals and option in TREE_OPTIONS:
            word = f"{option}={labels.get(value, value)}"
        words.append(word)
        after_option = word in TREE_OPTIONS
    return " ".join(words)
