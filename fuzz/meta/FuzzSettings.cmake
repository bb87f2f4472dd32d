# Both readers are a few lines of text rules: ten seconds each cover them from the seeds.
set(fuzz_seconds_TimeServerRequestFuzz 10)
set(fuzz_seconds_ServerTimeFuzz 10)
