#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;

/// The modal questions about repeating events, and the answers that the user asked to have remembered. Events go on
/// firing while one is open, so anything may have changed by the time it returns.
namespace qz::confirmations {

enum class Scope { thisOccurrence, series };

/// Whether a change is for one occurrence, or for the series from there on. None for Cancel.
std::optional<Scope> askChangeScope(QWidget *parent);

/// Whether to delete one occurrence or the whole event. None for Cancel.
std::optional<Scope> askDeletionScope(QWidget *parent);

enum class Consent { refused, given, notAsked };

Consent askRepeatTypeChange(QWidget *parent);
Consent askRepeatEndChange(QWidget *parent);

} // namespace qz::confirmations
