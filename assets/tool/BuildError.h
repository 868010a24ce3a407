// The one error type of the build tool: a message that names the source and what is wrong.
#pragma once
#include <stdexcept>
#include <string>

#include <QString>

namespace zaf::art::tool {
struct BuildError : std::runtime_error {
  explicit BuildError(const QString& what) : std::runtime_error(what.toStdString()) {}
};
}  // namespace zaf::art::tool
