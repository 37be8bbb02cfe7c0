# A seed replays: the same seed plays the same moves however slow the
# computer's search is, and another seed plays others.
#   cmake -DSOAK=path/to/soak -P replay.cmake
function(play seed delay out)
  execute_process(COMMAND ${SOAK} --games 4 --max-plies 40 --seed ${seed} --search-delay ${delay}
    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "soak --seed ${seed} --search-delay ${delay} failed (${rc}):\n${text}${err}")
  endif()
  # Everything it counts but the memory, which the allocator decides.
  string(REGEX MATCH "[0-9]+ moves \\([0-9]+ tapped\\)" moves "${text}")
  string(REGEX MATCH "moves digest [0-9a-f]+" digest "${text}")
  string(REGEX MATCH "interruptions[^\n]*\nendings:[^\n]*" counts "${text}")
  if(moves STREQUAL "" OR digest STREQUAL "" OR counts STREQUAL "")
    message(FATAL_ERROR "soak printed no totals:\n${text}")
  endif()
  set(${out} "${moves}, ${digest}\n${counts}" PARENT_SCOPE)
endfunction()

play(7 0 first)
play(7 25 slow)
play(8 0 other)
message(STATUS "seed 7: ${first}\nseed 7, searches 25 ms slower: ${slow}\nseed 8: ${other}")
if(NOT first STREQUAL slow)
  message(FATAL_ERROR "seed 7 played different games:\n${first}\n-- and --\n${slow}")
endif()
if(first STREQUAL other)
  message(FATAL_ERROR "seeds 7 and 8 played the same games")
endif()
