# Qt's headers take about a third of a source's compile time here. The libraries and programs on
# gemino_platform share one precompiled header of Qt Core and Gui, made once with it; those on
# its window parts (gemino_platform_widgets) one that adds QWidget, so that no library without
# widgets sees them. The tests have their own (tests/support). A target whose flags differ from
# the header's cannot use it, and the compiler then stops its build (GCC through CMake's
# -Winvalid-pch and -Werror) instead of letting it turn slow. Each holds the few headers that
# pull in most of Qt: every source loads all of it.
#
# Left out: the game model, which uses nothing of Qt but its pictures.
set(GEMINO_PCH_LEFT_OUT gemino_game)

# Every target defined in DIR and the folders below it.
function(gemino_targets_below dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        gemino_targets_below(${sub} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether TARGET compiles with LIBRARY's usage requirements (links it, directly or through other
# libraries).
function(gemino_sees target library out)
    get_target_property(pending ${target} LINK_LIBRARIES)
    set(seen)
    while(pending)
        list(POP_FRONT pending lib)
        if(lib STREQUAL library)
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${lib} OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND pending ${more})
        endif()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

set(standard_headers <algorithm> <functional> <memory> <optional> <string> <vector>)
target_precompile_headers(gemino_platform PRIVATE <QImage> <QPainter> ${standard_headers})
target_precompile_headers(gemino_platform_widgets PRIVATE <QWidget> <QImage> <QPainter>
                          ${standard_headers})
gemino_targets_below(${PROJECT_SOURCE_DIR} targets)
foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR own OR reused
       OR target MATCHES "^gemino_platform(_widgets)?$" OR target IN_LIST GEMINO_PCH_LEFT_OUT)
        continue()
    endif()
    gemino_sees(${target} gemino_platform_widgets widgets)
    gemino_sees(${target} gemino_platform core)
    if(widgets)
        target_precompile_headers(${target} REUSE_FROM gemino_platform_widgets)
    elseif(core)
        target_precompile_headers(${target} REUSE_FROM gemino_platform)
    endif()
endforeach()
