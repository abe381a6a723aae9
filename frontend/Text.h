// Texts between the standard-C++ core (8-bit text in the system's code
// page) and Qt.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quillora {

inline QString qText(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string stdText(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace quillora
