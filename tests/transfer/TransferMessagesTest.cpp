#include <gtest/gtest.h>

#include "transfer/TransferMessages.h"
#include "workspace/Cp1251.h"

namespace ks {
namespace {

// The operator must find the cell: row, column and the byte itself.
TEST(UnencodableRecordMessage, NamesRowColumnAndByte) {
  struct Case {
    const char* what;
    RecordEncodingProblem problem;
    std::string expected;
  };
  using Kind = RecordEncodingProblem::Kind;
  const Case cases[] = {
      {"tab in a department",
       {Kind::Unsendable, 3, 12, 1, "Bakery\tNo 2", '\t', {}},
       "Ошибка! Строка 12, столбец «Название отдела (22 символа)»: «Bakery\tNo 2» содержит байт 0x09, его нельзя "
       "передать в ЭККА.\nВ ЭККА ничего не записано."},
      {"separator in a box",
       {Kind::Unsendable, 6, 1, 3, "1;2", ';', {}},
       "Ошибка! Страница «Параметры чека», поле «Количество строк рекламного текста:»: «1;2» содержит знак «;», его "
       "нельзя передать в ЭККА.\nВ ЭККА ничего не записано."},
      {"read-back limit",
       {Kind::TooLongForReadBack, 1, 9, 1, std::string(95, '7'), 0, {}},
       "Ошибка! Строка 9, столбец «Пароль»: запись не уместится в ответ ЭККА при чтении (не более 99 байт).\nВ ЭККА "
       "ничего не записано."},
      {"parameter box out of its values",
       {Kind::BadParameter, 5, 1, 8, "9", 0, "0, 1, 4, 5"},
       "Ошибка! Страница «Параметры кассы», поле «Режим работы ПК:»: «9» — нужно целое число: 0, 1, 4, 5.\nВ ЭККА "
       "ничего не записано."},
      {"parameter box left empty",
       {Kind::EmptyParameter, 5, 1, 1, "", 0, "1 - 99"},
       "Ошибка! Страница «Параметры кассы», поле «Номер аппарата:»: поле пусто — нужно целое число: 1 - 99.\nВ ЭККА "
       "ничего не записано."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(messages::unencodableRecord(c.problem), c.expected);
  }
}

// While the tries at a record run, the progress line says why and which try.
TEST(RetryProgressMessage, SaysWhyWhichRecordAndWhichTry) {
  EXPECT_EQ(messages::retryProgress({5, FailureCause::NoAnswer}, 2), "ЭККА не отвечает, запись 5, попытка 2 из 10");
  EXPECT_EQ(messages::retryProgress({10000, FailureCause::ErrorReply}, 10),
            "ЭККА отвечает ошибкой, запись 10000, попытка 10 из 10");
  EXPECT_EQ(messages::retryProgress({1, FailureCause::DamagedReply}, 3), "Ответ ЭККА искажён, запись 1, попытка 3 из 10");
}

// The clear's question says what becomes of the records; a parameter page's
// clear sends nothing and asks as a write does.
TEST(ClearConfirmation, SaysTheRecordsBecomeDefaultRecords) {
  EXPECT_EQ(messages::clearConfirmation(3),
            "Таблица \"Отделы\"  в ЭККА будет перезаписана. Продолжить ?\nВсе записи таблицы в ЭККА будут заменены "
            "записями по умолчанию, прежние записи будут потеряны.");
  EXPECT_EQ(messages::clearConfirmation(5), messages::overwriteConfirmation(5));
}

}  // namespace
}  // namespace ks
