// Sets environment variables for one test and puts the old values back at its end.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <string>

// Every change first notes the variable's present value in saved_, and the destructor goes through
// that map. Where two objects touch the same variable, the later one must go first, or its
// in-between value stays behind.
class TempEnvironment {
public:
    TempEnvironment() = default;
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;
    ~TempEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

    void Set(const char* name, const QString& value) {
        Remember(name);
        qputenv(name, value.toLocal8Bit());
    }
    void Unset(const char* name) {
        Remember(name);
        qunsetenv(name);
    }

private:
    void Remember(const char* name) {
        // After two Set calls for one name, the old value must still be the one before the first.
        if (saved_.count(name))
            return;
        saved_[name] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    std::map<std::string, std::optional<QByteArray>> saved_;
};
