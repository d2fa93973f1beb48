# Shared by the fuzz scripts (sourced): the compiler command and a pool that keeps every core busy.
# The compiler goes through ccache when the machine has it, so a second run rebuilds nothing.
fuzz_cxx=("${CXX_FUZZ:-clang++}")
if command -v ccache >/dev/null; then
  fuzz_cxx=(ccache "${fuzz_cxx[@]}")
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
fi
fuzz_jobs="${FUZZ_JOBS:-$(nproc)}"

# pool_run <command...>: runs the command in the background, at most $fuzz_jobs at once.
# pool_finish: waits for all of them; fails when any of them failed.
pool_marks="$(mktemp -d)"
trap 'rm -rf "$pool_marks"' EXIT
pool_run() {
  while (($(jobs -rp | wc -l) >= fuzz_jobs)); do wait -n || true; done
  ("$@" || touch "$pool_marks/failed") &
}
pool_finish() {
  wait
  if [ -e "$pool_marks/failed" ]; then
    rm -f "$pool_marks/failed"
    return 1
  fi
}
