#!/usr/bin/env bash
# How many test programs to run side by side (tools/setup.sh test): 3 for each processor of
# ours found idle over the second measured, 1 for each one other work keeps busy. The
# processors of ours are those of Cpus_allowed_list; /proc/stat gives each one's idle and busy
# time. With nothing measured (none of ours in /proc/stat, no list of ours), 3 for each
# processor `nproc` counts, as on a quiet machine.
#
#   tools/programmi-di-prova.sh                          this machine, measured now
#   tools/programmi-di-prova.sh STATUS PRIMA DOPO N      from files read instead: a
#       /proc/self/status, two readings of /proc/stat a second apart, the processors nproc
#       counts
set -euo pipefail

if [ $# -eq 0 ]; then
  nostri=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  prima=$(grep '^cpu[0-9]' /proc/stat || true)
  sleep 1
  dopo=$(grep '^cpu[0-9]' /proc/stat || true)
  tutti=$(nproc)
elif [ $# -eq 4 ]; then
  nostri=$(awk '/^Cpus_allowed_list:/ { print $2 }' "$1")
  prima=$(grep '^cpu[0-9]' "$2" || true)
  dopo=$(grep '^cpu[0-9]' "$3" || true)
  tutti=$4
else
  echo "uso: tools/programmi-di-prova.sh [STATUS PRIMA DOPO N]" >&2
  exit 2
fi

printf '%s\n---\n%s\n' "$prima" "$dopo" | awk -v nostri="$nostri" -v tutti="$tutti" '
  BEGIN {
    k = split(nostri, parti, ",")
    for (i = 1; i <= k; i++) {
      if (split(parti[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; c++) nostro["cpu" c] = 1 }
      else nostro["cpu" parti[i]] = 1
    }
  }
  $0 == "---" { seconda = 1; next }
  nostro[$1] {
    totale = 0
    for (i = 2; i <= NF; i++) totale += $i
    ozio = $5 + $6   # idle, iowait
    if (!seconda) { t0[$1] = totale; o0[$1] = ozio }
    else if ($1 in t0) {
      processori++
      dt = totale - t0[$1]
      if (dt > 0) libero += (ozio - o0[$1]) / dt
    }
  }
  END {
    if (processori == 0) { print 3 * tutti; exit }   # nothing measured: as on a quiet machine
    liberi = int(libero + 0.5)
    if (liberi > processori) liberi = processori
    print 3 * liberi + (processori - liberi)
  }'
