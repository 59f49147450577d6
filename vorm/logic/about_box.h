#pragma once
// The about box: what the drill is for, the program's name, version and
// licence, and where its help is. Two links: the licence text and the
// manual page.
#include <string>
#include <string_view>

#include "logic/message_sink.h"

namespace vorm {

inline constexpr std::string_view kAboutCaption = "Кварцелия";

// Lines joined by CR LF, as a label shows them; the second line is empty.
inline constexpr std::string_view kAboutDescription =
    "Таприкон, отличительной чертой которого от других программ данного класса является "
    "не стремление научить поиску \"знакомых\" букв, разбросанных по клавиатуре в "
    "беспорядке. Задачи данного тренажёра конкретные:\r\n"
    "\r\n"
    "1. Тренировка смены регистра.\r\n"
    "2. Тренировка переключения алфавитов.\r\n"
    "3. Тренировка ввода информации в память компьютера.\r\n"
    "4. Знакомство с армейскими крылатыми фразами    :-)";

// Label5 and its link Label3: the program and its licence.
inline constexpr std::string_view kLicenceLeadIn =
    "vorm " VORM_VERSION " — свободная программа, лицензия";
inline constexpr std::string_view kLicenceName = "MIT";
inline constexpr std::string_view kLicenceUrl = "https://opensource.org/license/mit";
// Label4 and its link Label1: the help the program has.
inline constexpr std::string_view kHelpLeadIn = "Справка: vorm --help и";
inline constexpr std::string_view kManualName = "man vorm";
inline constexpr std::string_view kManualUrl = "man:vorm(1)";

inline constexpr std::string_view kPortraitTip =
    "Здесь нет ничего интересного. Это просто моя фотография. "
    "И не надо ковыряться мышкой у меня в носу !!!";
inline constexpr std::string_view kLicenceTip = " Текст лицензии MIT ";
inline constexpr std::string_view kManualTip = " Руководство по программе: man vorm ";

class AboutBox {
 public:
  explicit AboutBox(UrlOpener& opener) : opener_(opener) {}

  // Label3: the licence text.
  void clickLabel3();
  // Label1: the manual page.
  void clickLabel1();

 private:
  UrlOpener& opener_;
};

}  // namespace vorm
