# fuzz_target(<name> SOURCES <harness>... [PROGRAM <library>] [LIBS <library>...]
#             RUNS <n> MAX_LEN <bytes>)
#
# A libFuzzer target with the address and undefined-behaviour sanitizers.
# The sources of PROGRAM are compiled into the target with the same flags,
# so that the fuzzer sees their coverage and the sanitizers their memory;
# what PROGRAM links to is linked as it is. The CTest test <name> runs the
# target a fixed number of runs from the seeds/ folder beside the calling
# CMakeLists.txt (given by a relative path), with a fixed seed, into a
# corpus folder emptied first; an input that fails is written to the build
# folder beside the target.
# Needs clang; built only with -DGLOMBA_FUZZ=ON.
function(fuzz_target name)
  cmake_parse_arguments(F "" "PROGRAM;RUNS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  set(flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  set(program_sources)
  set(program_libs)
  if(F_PROGRAM)
    get_target_property(program_sources ${F_PROGRAM} SOURCES)
    get_target_property(program_dir ${F_PROGRAM} SOURCE_DIR)
    list(TRANSFORM program_sources PREPEND ${program_dir}/ REGEX "^[^/]")
    get_target_property(program_libs ${F_PROGRAM} LINK_LIBRARIES)
    if(NOT program_libs)
      set(program_libs)
    endif()
  endif()
  add_executable(${name} ${F_SOURCES} ${program_sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${flags})
  target_link_options(${name} PRIVATE ${flags})
  target_link_libraries(${name} PRIVATE ${program_libs} ${F_LIBS})

  # The folders by relative paths, as a developer gives them: a target that
  # changes its working directory must still find its seeds.
  file(RELATIVE_PATH seeds ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf corpus && mkdir corpus && exec $<TARGET_FILE:${name}> -runs=${F_RUNS} -seed=1 -max_len=${F_MAX_LEN} -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ corpus ${seeds}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:detect_container_overflow=0")
endfunction()
