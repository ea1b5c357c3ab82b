set(HOST_WINDOW_SOURCES window.cpp)
