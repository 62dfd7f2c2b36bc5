# cmake -DFROM=<made data files> -DTO=<program's DATA folder> -P ProgramData.cmake
# Lays the data files into a program folder. The files a user writes jobs and
# photos into are copied only when absent; the program's own are replaced.
file(MAKE_DIRECTORY "${TO}")
foreach(user_file "出来ﾃﾞｰﾀ6.mdb" "sorahei.mdb")
  if(NOT EXISTS "${TO}/${user_file}")
    file(COPY "${FROM}/${user_file}" DESTINATION "${TO}")
  endif()
endforeach()
foreach(own_file "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb" "ExportTemplate.mdb")
  file(COPY_FILE "${FROM}/${own_file}" "${TO}/${own_file}" ONLY_IF_DIFFERENT)
endforeach()
if(IS_DIRECTORY "${FROM}/MAMEZU")
  file(COPY "${FROM}/MAMEZU" DESTINATION "${TO}")
endif()
