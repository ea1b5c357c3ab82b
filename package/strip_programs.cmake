# Run at install time: strips the programs among the magazine's files (the
# ELF ones), as the installed tools are stripped. A program that carries a
# data block behind its code (PCIMAGE1 at its end) keeps the block.
file(GLOB files "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/glomba/magazine/*")
foreach(f ${files})
  if(NOT IS_SYMLINK ${f} AND NOT IS_DIRECTORY ${f})
    file(READ ${f} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      file(SIZE ${f} size)
      math(EXPR tag_at "${size} - 8")
      file(READ ${f} tag OFFSET ${tag_at} LIMIT 8)
      if(tag STREQUAL "PCIMAGE1")
        execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/strip_carrier.sh ${f} RESULT_VARIABLE result)
      else()
        execute_process(COMMAND strip --strip-unneeded --remove-section=.comment --remove-section=.note ${f}
          RESULT_VARIABLE result)
      endif()
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${f}")
      endif()
    endif()
  endif()
endforeach()
