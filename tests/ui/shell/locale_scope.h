// Runs a test under another LC_CTYPE for the calling thread only.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

class LocaleScope {
public:
    // When the locale is missing the test is marked as failed but goes on in the old locale, so a
    // test should ask InUse() before relying on it.
    explicit LocaleScope(const std::string& name)
        : locale_(newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0))) {
        if (!locale_) {
            ADD_FAILURE() << "locale " << name << " is not available (LOCPATH?)";
            return;
        }
        previous_ = uselocale(locale_);
    }
    // The thread goes back to its previous locale first, since a locale in use must not be freed.
    ~LocaleScope() {
        if (!locale_) return;
        uselocale(previous_);
        freelocale(locale_);
    }
    bool InUse() const { return locale_ != static_cast<locale_t>(0); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    locale_t locale_;
    locale_t previous_ = static_cast<locale_t>(0);
};
