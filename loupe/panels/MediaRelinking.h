#pragma once

#include <QUrl>

#include <memory>

namespace qz {

class QZMediaFill;
enum class QZMediaFillType;

/// Lets the user pick an image, video or audio file, as `kind` says, and makes it the fill's address. Does nothing for
/// any other kind. The chooser is modeless: it keeps the fill, whatever the inspector shows by the time it closes.
void chooseReplacementFile(const std::shared_ptr<QZMediaFill> &mediaFill, QZMediaFillType kind,
                           const QUrl &startLocation = {});

} // namespace qz
