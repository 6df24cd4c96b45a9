/*
 * Turns a URL into a path relative to a folder and back, cleaning paths the same way in both
 * directions so that results can be compared.
 */
#include <outside/sundry/RelativeUrl.h>

#include <QDir>

namespace qz {

namespace {

QString pathOf(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

QUrl withCleanPath(QUrl url, const QString &path)
{
    url.setPath(QDir::cleanPath(path));
    return url;
}

} // namespace

QUrl resolvedUrl(const QString &path, const QUrl &base)
{
    return withCleanPath(base.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment),
                         path.startsWith(u'/') ? path : base.path() + u'/' + path);
}

std::optional<QString> relativePath(const QUrl &url, const QUrl &base)
{
    const QString path = QDir(pathOf(base)).relativeFilePath(pathOf(url));
    // The path counts only if it leads back to `url`. A query or fragment in `url` is not
    // restored, so such a URL gives none.
    if (base.isEmpty() || resolvedUrl(path, base) != withCleanPath(url, url.path()))
        return {};
    return path;
}

} // namespace qz
