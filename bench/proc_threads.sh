# Sourced by the benchmarks that read a running program's threads from /proc (idle_cpu.sh,
# play_cpu.sh).

# end_program: ends the program the benchmark started ($pid), if it still runs.
end_program() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  pid=""
}

# threads <pid>: one line per thread alive now: id, name (spaces as "_"), CPU clock ticks (user and
# system), context switches (voluntary and not). A thread may end while it is read.
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    { awk -v id="${t##*/}" '{ n = $0; sub(/^[^(]*\(/, "", n); sub(/\) .*$/, "", n); gsub(/ /, "_", n)
                              sub(/^.*\) /, ""); printf "%s %s %d ", id, n, $12 + $13 }' "$t/stat"
      awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }' "$t/status"; } 2>/dev/null || true
  done
}
