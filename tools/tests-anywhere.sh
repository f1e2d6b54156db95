#!/usr/bin/env bash
# Runs every built test program directly, not through CTest: each from its own empty
# temporary folder, with none of the build's variables set. A test must find what it needs
# on its own and leave the folder it was started from empty.
#   tools/tests-anywhere.sh [build dir]      (JOBS=3 by default; FILTER=regex to pick)
set -uo pipefail
builddir=$(cd "${1:-$(dirname "$0")/../build}" && pwd) || exit 2
jobs=${JOBS:-3}
filter=${FILTER:-.}
log=$(mktemp -d)

one() {
  local exe=$1 log=$2 name dir rc limite
  name=$(basename "$exe")
  dir=$(mktemp -d)
  # Stopped at the bound ctest gives it (the build's limiti-prove.txt), ten minutes for one
  # the list lacks.
  limite=$(awk -v n="$name" '$1 == n { print $2 }' "$builddir/limiti-prove.txt" 2>/dev/null)
  (cd "$dir" && env -u QUB_SOURCE_DIR -u QUB_BINARY_DIR -u QUB_TEST_DATA QT_QPA_PLATFORM=offscreen \
     timeout "${limite:-600}" "$exe") >"$log/$name.out" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "FAIL $name (exit $rc, output in $log/$name.out)"
  elif [ -n "$(ls -A "$dir")" ]; then
    echo "FAIL $name (left in the current folder: $(ls -A "$dir" | tr '\n' ' '))"
  else
    echo "ok   $name"
  fi
  rm -rf "$dir"
}
export -f one
export builddir

ls "$builddir"/bin/*_tst_* | grep -E -- "$filter" |
  xargs -P "$jobs" -I{} bash -c 'one "$1" "$2"' _ {} "$log" | sort >"$log/summary"
cat "$log/summary"
total=$(wc -l <"$log/summary")
failed=$(grep -c '^FAIL' "$log/summary")
echo "$((total - failed)) of $total test programs passed"
[ "$failed" -eq 0 ]
