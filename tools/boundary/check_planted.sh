#!/bin/sh
# check_planted.sh CHECKER CLEAN_OBJECT SYMBOL=OBJECT...
# The clean copy of a program passes the host-call check; each planted copy
# fails it, naming the planted call.
checker="$1"
clean="$2"
shift 2
status=0
if ! out=$(sh "$checker" "$clean" 2>&1); then
  echo "the clean copy was refused:"
  echo "$out"
  status=1
fi
for pair in "$@"; do
  symbol="${pair%%=*}"
  object="${pair#*=}"
  if out=$(sh "$checker" "$object" 2>&1); then
    echo "a planted $symbol passed the check"
    status=1
  elif ! echo "$out" | grep -q "reaches the host" || ! echo "$out" | grep -qF -- "$symbol"; then
    echo "a planted $symbol was refused without being named:"
    echo "$out"
    status=1
  fi
done
exit $status
