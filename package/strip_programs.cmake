# Run at install time: strips the programs among the magazine's files (the
# ELF ones), as the installed tools are stripped.
file(GLOB files "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/glomba/magazine/*")
foreach(f ${files})
  if(NOT IS_SYMLINK ${f} AND NOT IS_DIRECTORY ${f})
    file(READ ${f} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND strip --strip-unneeded --remove-section=.comment --remove-section=.note ${f}
        RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${f}")
      endif()
    endif()
  endif()
endforeach()
