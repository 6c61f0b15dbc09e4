#pragma once

#include <QString>

namespace jet {

// The card files this program has open, by canonical path, so that compaction can refuse a
// file that a card window holds. Each open Database keeps one Registration.
class OpenFileRegistry {
  public:
    class Registration {
      public:
        Registration() = default;
        explicit Registration(const QString& path);
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

      private:
        QString key_;
    };

    static bool IsOpen(const QString& path);
    static QString KeyOf(const QString& path);
};

}  // namespace jet
