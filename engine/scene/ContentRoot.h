// Where the game's content lives. An installed game keeps it beside its program: PREFIX/bin/vellorin reads
// PREFIX/share/vellorin. A program started from inside the build folder it was built in (the game, the tests, the
// benchmarks) reads the source tree's content instead, so a fresh build plays without installing. Anywhere else
// there is no content to guess at: the player is told where it was looked for, and --content names a folder.
#pragma once

#include <filesystem>
#include <optional>

namespace vellorin {

// The installed layout's content folder for `program`, relative to its folder.
inline constexpr const char* installedContentDir = "../share/vellorin";

// The content for `program` (an absolute path): the installed folder if it holds a build order, else
// `sourceContent` when `program` lies inside `buildDir`; none otherwise.
std::optional<std::filesystem::path> findContentRoot(const std::filesystem::path& program,
                                                     const std::filesystem::path& buildDir,
                                                     const std::filesystem::path& sourceContent);

// The running program's own file (/proc/self/exe); empty when the system does not say.
std::filesystem::path runningProgram();

// findContentRoot for the running program and the build it came from; throws ContentError naming the folders
// looked in when there is none.
std::filesystem::path defaultContentRoot();

} // namespace vellorin
