/*
 * Works out the content folder from where the running program lies on disk. The default search
 * asks the system for the program's path and tries the installed layout first, then the build
 * folder, whose path comes from a macro. File system errors on the way are ignored and count as
 * not found; only the default search turns a missing result into an exception.
 */
#include "engine/scene/ContentRoot.h"

#include <system_error>

#include "engine/scene/ContentError.h"

namespace vellorin {

namespace fs = std::filesystem;

namespace {

// Whether `path` is `folder` or lies somewhere below it; both are made canonical first, so links and ".." in
// either cannot fool the comparison.
bool inside(const fs::path& path, const fs::path& folder) {
    std::error_code ignored;
    const std::string p = fs::weakly_canonical(path, ignored).string();
    std::string f = fs::weakly_canonical(folder, ignored).string();
    // An empty folder would become "/" below and so contain every absolute path.
    if (f.empty()) return false;
    if (!f.ends_with('/')) f += '/';
    // The slash at the end of both makes the comparison stop at whole folder names:
    // "/build2/game/" does not start with "/build/", and a path equal to the folder still matches.
    return (p + '/').starts_with(f);
}

fs::path installedFor(const fs::path& program) {
    std::error_code ignored;
    return fs::weakly_canonical(program.parent_path() / installedContentDir, ignored);
}

} // namespace

std::optional<fs::path> findContentRoot(const fs::path& program, const fs::path& buildDir, const fs::path& sourceContent) {
    if (program.empty()) return std::nullopt;
    std::error_code ignored;
    const fs::path installed = installedFor(program);
    // The build order file decides, not the folder, so an empty or unrelated share folder does not
    // hide the source content.
    if (fs::is_regular_file(installed / "build_order.json", ignored)) return installed;
    if (!buildDir.empty() && inside(program, buildDir)) return sourceContent;
    return std::nullopt;
}

fs::path runningProgram() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}

fs::path defaultContentRoot() {
    const fs::path program = runningProgram();
    if (auto found = findContentRoot(program, VELLORIN_BUILD_DIR, VELLORIN_CONTENT_DIR)) return *found;
    // Uses the same helper as the search, so the message shows the folder that was really looked
    // in.
    const std::string where = program.empty() ? std::string("beside this program") : installedFor(program).string();
    throw ContentError("cannot find the game's content: " + where +
                       " holds no build_order.json; give the content folder with --content DIR");
}

} // namespace vellorin
