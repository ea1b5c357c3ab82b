#include "chat/phrases.h"

namespace chat {

// Trailing blanks belong to the phrases and are typed like any other
// character. Letters outside ASCII are code page 437 bytes; the comment
// shows the phrase as it reads.
const char* const phrase_table[phrase_slots] = {
    "Hej igen!",
    "Vad antyder du?",
    "Hehehe...",
    "Tycker du om Milkinis? hehe ",
    "Jag \x84r en cool dog! Den grymmaste doggen!",  // Jag är en cool dog! Den grymmaste doggen!
    "Go Pelton, Go Pelton, Go Pelton!!! :) ",
    "\x8Er du ocks\x86 en cool dog?",  // Är du också en cool dog?
    "Jag \x84r gL0MbA's maskot!",  // Jag är gL0MbA's maskot!
    "Hur brukar det g\x86 till?",  // Hur brukar det gå till?
    "Jag h\x86ller med.",  // Jag håller med.
    "Jojo, det brukar l\x86ta s\x86.",  // Jojo, det brukar låta så.
    "Det skiter jag fullst\x84ndigt i.",  // Det skiter jag fullständigt i.
    "Ber\x84tta lite mer.",  // Berätta lite mer.
    "Vem \x84r du?",  // Vem är du?
    "Vet du vem jag \x84r?",  // Vet du vem jag är?
    "Nope, inte alls.",
    "Vill du k\x94pa Milkinis av mig? hehe.. ",  // Vill du köpa Milkinis av mig? hehe.. 
    "Du \x84r allt bra lustig ibland! :) ",  // Du är allt bra lustig ibland! :) 
    "Voff, voff, voff!",
    "Woff!",
    "Jag sitter h\x84r och mumsar i mig milkinis. Mums! ",  // Jag sitter här och mumsar i mig milkinis. Mums! 
    "Vet du vad?",
    "Heheee... gL0MbA! ruLEZ! hehe... ",
    "hoppi-hoppa!",
    "Jag tycker om dig.....ox\x86!",  // Jag tycker om dig.....oxå!
    "Jag \x84r k\x84r i dig! .. tror jag. :)",  // Jag är kär i dig! .. tror jag. :)
    "jajajajajajajajajajajajaa...",
    "vavvavavavavavaavavavavavaaaavaaa.....",
    "Olle Knorr suuuuuuuuuger! Stooort!",
    "",  // 30: no phrase
    "\x8Er du cp eller?",  // Är du cp eller?
    "Hehe.. Brukar du snatta Milkinis?",
    "Jasss\x86\x86\x86\x86.. p\x86 det viset!",  // Jasssåååå.. på det viset!
    "HEHEHEHEHEH WAREZ HEHEHEHEHEHE",
    "Ye\xA0H! sURE m0TTHAFUKKHa! gO teSSa, g0 TeSSa!... Tessa Vane RuleZ! :)",  // YeáH! sURE m0TTHAFUKKHa! gO teSSa, g0 TeSSa!... Tessa Vane RuleZ! :)
    "Milkinis... gott som faeeeeeen! :)",
    "Milkinis - Marabou's nya barnchoklad!",
    "Jag vet vad du menar..",
    "Jajpp.. eller kanske inte..",
    "typ..",
    "Inte som att snatta en Milkinis precis.. hehe..",
    "Skaka ett paket gL0MbA! och hunden kommer genast rusande!",
    "Det \x84r skillnad p\x86 choklad och choklad.",  // Det är skillnad på choklad och choklad.
    "Milkinis g\x94r livet v\x84rt att leva.",  // Milkinis gör livet värt att leva.
    "Det h\x84r f\x86r jag betalt f\x94r att s\x84ga. Av Marabou.. :)",  // Det här får jag betalt för att säga. Av Marabou.. :)
    "There is no easy way out.",
    "kEWL!",
    "I LOVE YOU!!!!!",
    "Jag vill ha Milkinis i julklapp...",
    "jag \x84r typ k\x84r i Milkinis.. och gL0MbA!...",  // jag är typ kär i Milkinis.. och gL0MbA!...
    "Milkinis + gL0MbA-ringar = fest.. hehe.. feeeeeeest!",
    "P som i Pelton.",
    "Hehe.. Allting \x84r p\x86 DATA numera.. :)",  // Hehe.. Allting är på DATA numera.. :)
    "DGVDI - Det Globala V\x84rldsomsp\x84nnande Datan\x84tverket Internet.. usch.",  // DGVDI - Det Globala Världsomspännande Datanätverket Internet.. usch.
    "..tam tam.. eurodisco.. tam tam.. eurodisco.. uschhh!..",
    "Hellre en sm\x84lt Milkinis \x84n en avslagen Cola!",  // Hellre en smält Milkinis än en avslagen Cola!
    "eUR0diSKko!.. hehe. kEWL!...nOT!",
    "har du tittat p\x86 pLUTTeRpOSTEN!??",  // har du tittat på pLUTTeRpOSTEN!??
    "Dr. Sorbo?? hhaah. ja, han \x84r rolig..",  // Dr. Sorbo?? hhaah. ja, han är rolig..
    "Merry Christmas !.. eller n\x86got.. eller n\x86tt.. eller not. ahha! :)",  // Merry Christmas !.. eller något.. eller nått.. eller not. ahha! :)
    "I Betlehem f\x94r l\x84nge, l\x84nge sen.. :)",  // I Betlehem för länge, länge sen.. :)
    "\x8Er jag din favorit-Pelton? hehe.. :)",  // Är jag din favorit-Pelton? hehe.. :)
};

}  // namespace chat
