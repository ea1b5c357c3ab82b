#!/bin/sh
# Strips a program that carries a data block (the block, then its 12-byte
# trailer, after the program's code): the code alone is stripped and the
# block put back behind it, as strip would drop it.
set -eu
f=$1
size=$(stat -c %s "$f")
length=$(tail -c 12 "$f" | head -c 4 | od -An -tu4 | tr -d ' ')
carried=$((length + 12))
[ "$carried" -lt "$size" ] || { echo "$f: its trailer claims more than the file holds" >&2; exit 1; }
head -c $((size - carried)) "$f" > "$f.code"
tail -c "$carried" "$f" > "$f.block"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$f.code"
cat "$f.code" "$f.block" > "$f"
rm -f "$f.code" "$f.block"
