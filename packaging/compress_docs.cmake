# Run by CPack before it packs the staged tree: compresses the manual pages
# and the changelog with gzip -9n, as Debian's policy asks.
file(GLOB_RECURSE to_compress
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man1/*.1
  ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/xferby/changelog)
foreach(file IN LISTS to_compress)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
