# moc reads each header it is given with every header that one includes. CMake passes it the compiler's own include
# folders too, and through Qt's headers it then reads most of the standard library, which holds nothing moc looks
# for: 0.2 CPU-seconds a header, some 225 headers on every fresh build. moc skips an include it cannot find, so it runs
# here without those folders, in less than half the time, with the same output (compared header by header).
#
# zyq_moc_without_compiler_includes(DIR): has every AUTOMOC target made under DIR and its subfolders run moc so.
set(ZYQ_MOC_WRAPPER ${CMAKE_BINARY_DIR}/zyq-moc.sh)
set(_zyq_moc_skipped)
foreach(_dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  string(APPEND _zyq_moc_skipped "    \"-I${_dir}\") continue ;;\n")
endforeach()
file(GENERATE OUTPUT ${ZYQ_MOC_WRAPPER} CONTENT "#!/bin/sh
# Written by cmake/ZyqMoc.cmake: moc without the compiler's own include folders.
for arg do
  shift
  case $arg in
${_zyq_moc_skipped}  esac
  set -- \"$@\" \"$arg\"
done
exec \"$<TARGET_FILE:Qt6::moc>\" \"$@\"
"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(zyq_moc_without_compiler_includes DIR)
  get_property(_targets DIRECTORY ${DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_automoc ${_target} AUTOMOC)
    if(_automoc)
      set_property(TARGET ${_target} PROPERTY AUTOMOC_EXECUTABLE ${ZYQ_MOC_WRAPPER})
    endif()
  endforeach()
  get_property(_folders DIRECTORY ${DIR} PROPERTY SUBDIRECTORIES)
  foreach(_folder IN LISTS _folders)
    zyq_moc_without_compiler_includes(${_folder})
  endforeach()
endfunction()
