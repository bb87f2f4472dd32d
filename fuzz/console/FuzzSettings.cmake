# The command language is small; half a minute covers its rules from the seeds.
set(fuzz_seconds_CommandLineFuzz 30)
