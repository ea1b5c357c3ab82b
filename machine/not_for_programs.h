// Included by every machine header that programs must not use: a program of
// the set reaches the machine through machine/pc.h (and the sound kit's
// machine/soundkit.h) only. Programs' code is built with DOS_PROGRAM defined.
#pragma once

#ifdef DOS_PROGRAM
#error "a program reaches the machine through machine/pc.h and machine/soundkit.h only"
#endif
