#!/bin/sh
# Fails when a program library calls the host directly instead of going
# through machine/: file and console I/O, process control, clocks.
lib="$1"
forbidden='^(fopen|fopen64|fclose|fread|fwrite|fgets|fputs|fputc|fgetc|fprintf|printf|vprintf|puts|putchar|getchar|scanf|fscanf|exit|_exit|_Exit|abort|time|clock|clock_gettime|gettimeofday|sleep|usleep|nanosleep|open|open64|openat|read|write|close|lseek|system|popen|fork|vfork|execv|execve|execvp|execl|execlp|getenv|setenv|rand|srand|signal|sigaction|SDL_.*|png_.*)$'
iostream='(_ZSt4cout|_ZSt4cerr|_ZSt3cin|_ZSt4clog|_ZNSt14basic_ofstream|_ZNSt14basic_ifstream)'
bad=$(nm -u --format=posix "$lib" 2>/dev/null | awk '{print $1}' | sed 's/@.*//' | sort -u |
      grep -E "$forbidden|$iostream")
if [ -n "$bad" ]; then
  echo "$lib calls the host directly; use machine/ instead:" >&2
  echo "$bad" >&2
  exit 1
fi
exit 0
