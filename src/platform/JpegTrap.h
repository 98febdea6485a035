// libjpeg's fatal errors caught by longjmp, shared by the JPEG encoder and decoder.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return. We longjmp from
// there back into the small function that called setjmp, which returns false; only then, in
// ordinary C++ code, is EJPEG thrown. No exception ever passes through libjpeg's C frames, and
// the functions between setjmp and longjmp hold no objects with destructors.
namespace jpeg_trap {

struct ErrorTrap {
    jpeg_error_mgr pub; // first member: libjpeg hands us back this address
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void JumpBack(j_common_ptr cinfo) {
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings (a premature end of data, a bogus scan order) are ignored: the picture is used as
// libjpeg decoded it.
inline void IgnoreMessage(j_common_ptr, int) {}

inline void InstallTrap(ErrorTrap& trap) {
    jpeg_std_error(&trap.pub);
    trap.pub.error_exit = JumpBack;
    trap.pub.emit_message = IgnoreMessage;
    trap.message[0] = '\0';
}

// Runs libjpeg calls; false when libjpeg gave up, with its reason in trap.message. The step is a
// lambda capturing references only, so nothing here needs destroying when libjpeg jumps back.
// Kept out of line so that the jump never lands in a caller's frame with C++ objects in it.
template <typename Step> [[gnu::noinline]] bool Guarded(ErrorTrap& trap, const Step& step) {
    if (setjmp(trap.jump) != 0)
        return false;
    step();
    return true;
}

} // namespace jpeg_trap
