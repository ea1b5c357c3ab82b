/*
 * Plays the calculator's tones and writes its screens, holding the program up for each delay and
 * key. A tone sounds on until the next one or `con_nosound`, so each tone sequence ends with that
 * call. The prompt ends by showing the cursor on a fresh line for the input.
 */
#include "calc/screens.h"

#include "machine/pc.h"

namespace calc {

const Tone jingle[9] = {
    {100, 400}, {200, 400}, {300, 400}, {400, 300}, {500, 200},
    {600, 100}, {700, 75},  {800, 50},  {600, 25},
};

namespace {

void sound_for(uint16_t hz, uint16_t ms) {
    pc::con_sound(hz);
    pc::con_delay(ms);
}

}  // namespace

void play_jingle() {
    for (const Tone& tone : jingle) sound_for(tone.hz, tone.ms);
    pc::con_nosound();
}

void wait_key() {
    // An extended key comes as 0 and then its scan code; left unread, that code would end the next
    // wait at once.
    if (pc::con_readkey() == 0) pc::con_readkey();
}

void show_title() {
    pc::con_gotoxy(10, 6);
    pc::con_text_color(2);
    pc::con_write("WeLcOme t0 tHe oFFiCiAl -gL0MbA- pEntiUm-sImUlaToR!\n");
    pc::con_delay(1000);
    pc::con_gotoxy(15, 7);
    pc::con_text_color(6);
    pc::con_write("cOdEd bY PiRrWeLt oF gL0MbA!, 100% fDiV-bUg CeRtIfIeD");
    sound_for(500, 400);
    sound_for(900, 700);
    pc::con_nosound();
    wait_key();
}

void show_prompt() {
    pc::con_clrscr();
    pc::con_text_color(3);
    // A line feed moves one row down and keeps the column.
    pc::con_gotoxy(10, 10);
    // Two line feeds from row 10 put the prompt on row 12, still at column 10.
    pc::con_write("\n\niNPuTh NuMbAh'#1 , (x,-,* oR /) aNd mUtHHaPhUkkIn nUmBa #2: \n");
    pc::con_gotoxy(20, 12);
    pc::con_write("\n iTs liKE dIZ ----> 1+1 .");
    pc::video_set_cursor_shape(normal_cursor);
    pc::std_out("\n");
}

}  // namespace calc
