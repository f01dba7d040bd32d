# Precompiled headers: the standard and vector-maths headers nearly every source opens with, parsed once per
# target instead of once per source. Only library headers: a header of ours in it would reach every source,
# names and all. VELLORIN_PCH=OFF builds without them, which shows a source that leans
# on the shared header for an include of its own.
option(VELLORIN_PCH "Build with precompiled headers" ON)

set(VELLORIN_COMMON_HEADERS <algorithm> <cmath> <memory> <optional> <string> <string_view> <unordered_map> <vector>
    <glm/vec3.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp>)

# A compiler cache reuses a source built on a precompiled header only when told to trust the header's macros
# and time stamps; without it every such source is compiled afresh.
if(VELLORIN_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

function(vellorin_precompiled target)
  if(VELLORIN_PCH)
    target_precompile_headers(${target} PRIVATE ${VELLORIN_COMMON_HEADERS} ${ARGN})
  endif()
endfunction()
