/*
 * Builds modal alerts from text keys and turns the index of the pressed button into a Scope or a
 * Consent. Three of the questions can be silenced, each under its own settings key. The deletion
 * question remembers which answer to give, while the two about repeating remember only that they
 * are not to be asked. askChangeScope has no such key and asks on each call.
 */
#include <almanac/AlmanacBundle.h>
#include <almanac/ui/Confirmations.h>
#include <platform/controls/Dialogs.h>

#include <QSettings>

namespace qz::confirmations {

namespace {

constexpr const char *userDefaultsRecurrenceChangeModal = "recurrenceChangeModal";
constexpr const char *userDefaultsRecurrenceEndModal = "recurrenceEndModal";
constexpr const char *userDefaultsDeleteModal = "occurrenceDeleteModal";

// A missing setting reads as 0, which is neither of these, so the question is asked.
constexpr int storedDeleteOccurrence = 1;
constexpr int storedDeleteSeries = 2;

AlertResponse ask(QWidget *parent, const char *messageKey, const char *infoKey,
                  std::initializer_list<const char *> buttonKeys, const char *suppressionKey = nullptr)
{
    const Bundle &bundle = almanacBundle();
    Alert alert;
    alert.message = bundle.text(messageKey);
    alert.informativeText = bundle.text(infoKey);
    // The order of the keys decides the index that comes back in response.button, so callers must
    // list them in the order they test for.
    for (const char *key : buttonKeys)
        alert.buttons.append(bundle.text(key));
    if (suppressionKey)
        alert.suppressionText = bundle.text(suppressionKey);
    return runAlert(alert, parent);
}

std::optional<Scope> scopeOf(const AlertResponse &response, const char *asker)
{
    // Matches the key order of both callers: 0 for one occurrence, 1 for the series, 2 for Cancel.
    // Another index is logged and then counts as Cancel.
    enum Button { thisOccurrenceButton, seriesButton, cancelButton };
    if (response.button == thisOccurrenceButton)
        return Scope::thisOccurrence;
    if (response.button == seriesButton)
        return Scope::series;
    if (response.button != cancelButton)
        qCWarning(lcAlmanac, "got a different return than expected! %s\treturnType: %d", asker, response.button);
    return std::nullopt;
}

Consent askUnlessSuppressed(QWidget *parent, const char *settingsKey, const char *messageKey, const char *infoKey)
{
    // Kept apart from given, because the editor goes on after both but splits the series only
    // after given.
    if (QSettings().value(settingsKey).toBool())
        return Consent::notAsked;
    const AlertResponse response = ask(parent, messageKey, infoKey, {"QZ_OK", "QZ_CANCEL"}, "QZ_DO_NOT_ASK_AGAIN");
    QSettings().setValue(settingsKey, response.suppressed);
    return response.button == 0 ? Consent::given : Consent::refused;
}

} // namespace

std::optional<Scope> askChangeScope(QWidget *parent)
{
    return scopeOf(ask(parent, "QZ_CHANGING_REPEATING_EVENT", "QZ_CHANGING_REPEATING_EVENT_INFO",
                       {"QZ_ONLY_THIS_EVENT", "QZ_ALL_FUTURE_EVENTS", "QZ_CANCEL"}),
                   "confirmReoccurringChange()");
}

std::optional<Scope> askDeletionScope(QWidget *parent)
{
    const int stored = QSettings().value(userDefaultsDeleteModal).toInt();
    if (stored == storedDeleteOccurrence)
        return Scope::thisOccurrence;
    if (stored == storedDeleteSeries)
        return Scope::series;

    const AlertResponse response =
        ask(parent, "QZ_DELETING_EVENT", "QZ_DELETING_EVENT_INFO",
            {"QZ_ONLY_THIS_OCCURRENCE", "QZ_ALL_OCCURRENCES", "QZ_CANCEL"}, "QZ_DELETING_EVENT_SUPPRESSION");
    // Cancel leaves the setting as it was. An answer with the box ticked stores 1 or 2; one
    // without it removes whatever other value was there.
    const auto scope = scopeOf(response, "handleDeleteKey()");
    if (scope && response.suppressed)
        QSettings().setValue(userDefaultsDeleteModal,
                             scope == Scope::series ? storedDeleteSeries : storedDeleteOccurrence);
    else if (scope)
        QSettings().remove(userDefaultsDeleteModal);
    return scope;
}

Consent askRepeatTypeChange(QWidget *parent)
{
    return askUnlessSuppressed(parent, userDefaultsRecurrenceChangeModal, "QZ_CHANGING_REPEAT_TYPE",
                               "QZ_CHANGING_REPEAT_TYPE_INFO");
}

Consent askRepeatEndChange(QWidget *parent)
{
    return askUnlessSuppressed(parent, userDefaultsRecurrenceEndModal, "QZ_CHANGING_REPEAT_END",
                               "QZ_CHANGING_REPEAT_END_INFO");
}

} // namespace qz::confirmations
