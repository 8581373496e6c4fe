//! The `macro_rules!` forwarders both binaries call, so that literals also
//! reach the macros inside the undelimited groups that `expr` and `literal`
//! fragments arrive in.

#[macro_export]
macro_rules! via_expr {
    ($e:expr) => {
        quorvan::bytes!($e)
    };
}

#[macro_export]
macro_rules! via_literal {
    ($l:literal) => {
        quorvan::bytesmin!($l)
    };
}

#[macro_export]
macro_rules! via_tt {
    ($($t:tt)*) => {
        quorvan::bytes!($($t)*)
    };
}
