set(MACHINE_DISPLAY_SOURCES render.cpp rom_font.cpp audio.cpp)
