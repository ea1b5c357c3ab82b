#!/bin/sh
# program_includes_machine_internals.sh COMPILER SOURCE_DIR
# A program's code (built with DOS_PROGRAM) may include machine/pc.h and
# machine/soundkit.h; every other machine header stops its build.
compiler="$1"
source_dir="$2"
status=0
compile() {
  echo "#include \"machine/$1\"" | "$compiler" -std=c++20 -E -o /dev/null -DDOS_PROGRAM -I"$source_dir" -x c++ - 2>&1
}
for path in "$source_dir"/machine/*.h; do
  header=$(basename "$path")
  case "$header" in
    pc.h|soundkit.h)
      if ! out=$(compile "$header"); then
        echo "a program cannot include machine/$header:"
        echo "$out"
        status=1
      fi ;;
    not_for_programs.h) ;;
    *)
      if out=$(compile "$header"); then
        echo "a program may include machine/$header"
        status=1
      elif ! echo "$out" | grep -q "reaches the machine through machine/pc.h"; then
        echo "machine/$header failed in a program for another reason:"
        echo "$out"
        status=1
      fi ;;
  esac
done
exit $status
