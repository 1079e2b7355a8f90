#pragma once

#include <string>

#include "engine/render/GL.h"

#include <GLES2/gl2ext.h>

namespace eng {

// Linked shader programs kept as the driver's own binaries (GL_OES_get_program_binary) in a
// folder, one file per program, and loaded at the next start instead of compiling. Mesa's first
// compile in a process sets up its GLSL compiler (6-8 ms of a start's critical path here) even
// when its own shader cache holds the program; a binary skips that.
//
// A file is used only when it is whole (its length and checksum), made for the same sources and
// the same driver (vendor, renderer and version strings), and accepted by the driver; otherwise
// one log line says why, the file goes and the caller compiles, then saves the new binary. A
// missing file (the first start) is silent.
//
// Off until configured. Configure before any thread links; a configured cache may then be used
// from any thread with a current context.
class ProgramBinaryCache {
public:
    struct Functions {
        PFNGLGETPROGRAMBINARYOESPROC getBinary = nullptr;
        PFNGLPROGRAMBINARYOESPROC loadBinary = nullptr;
    };
    // Binaries under `folder` (made when first saved into), in a context current on this thread:
    // off with an empty folder, a missing function, or where that context's driver offers no
    // binary format.
    static void configure(const std::string& folder, const Functions& functions);
    static void turnOff();
    static bool isOn();

    // The program `name` (a file name: letters, digits, '-') made from `sources` (every text that
    // decides it: the shaders and the attribute bindings), loaded from its binary and linked in
    // the current context; 0 when there is no usable binary.
    static GLuint load(const std::string& name, const std::string& sources);
    // Saves `program`, just linked from `sources`, as the binary of `name`.
    static void save(const std::string& name, const std::string& sources, GLuint program);
    // Where the binary of `name` is kept ("" when off).
    static std::string pathOf(const std::string& name);
};

}  // namespace eng
