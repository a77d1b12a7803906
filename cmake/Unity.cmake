# Unity builds: a target's sources are compiled a batch at a time, each batch
# as one translation unit, so the headers they share (the standard library,
# GoogleTest, <windows.h>) are parsed once a batch instead of once a file.
# The presets turn it on; with -DKELVANE_UNITY=OFF every file is compiled on
# its own, which is quicker after editing one file and shows a file that
# misses an include of its own.
option(KELVANE_UNITY "Compile the large targets in batches of sources (unity build)" OFF)

# kelvane_unity(<target> <batch size>): the batch size is chosen per target so
# that it gives a few more batches than there are cores; a build's end then
# does not wait on one long batch while the other core idles.
function(kelvane_unity target batch_size)
  if(KELVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()

# kelvane_unity_alone(<source>...): sources (of the current directory) that
# are compiled each on its own in a unity build too, because a name they keep
# to themselves is one another source of the target uses as well.
function(kelvane_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
