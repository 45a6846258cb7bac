#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "transfer/OperatorPasswordSettings.h"

namespace ks {
namespace {

// Points the user's configuration folder at a fresh temporary folder.
class OperatorPasswordSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());
  }
  void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

  QString path() const { return QString::fromStdString(OperatorPasswordSettings::filePath()); }
  void storeRaw(const QString& key, const QString& value) {
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue("OperatorPasswords/" + key, value);
  }

  QTemporaryDir configHome_;
};

TEST_F(OperatorPasswordSettingsTest, FirstUseCreatesPasswordNForOperatorNInAPrivateFile) {
  EXPECT_EQ(path(), configHome_.path() + "/ks740cfg/ks740cfg.conf");
  EXPECT_FALSE(QFile::exists(path()));
  const OperatorPasswords passwords = OperatorPasswordSettings::load();
  EXPECT_EQ(passwords, initialOperatorPasswords());
  QSettings settings(path(), QSettings::IniFormat);
  EXPECT_EQ(settings.value("OperatorPasswords/Operator1").toString(), "1");
  EXPECT_EQ(settings.value("OperatorPasswords/Operator20").toString(), "20");
  struct stat info {};
  ASSERT_EQ(stat(path().toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(OperatorPasswordSettingsTest, StoredValuesAreReadAndMissingOnesFilledIn) {
  OperatorPasswords changed = initialOperatorPasswords();
  changed[2] = "77";
  ASSERT_TRUE(OperatorPasswordSettings::store(changed));
  {
    QSettings settings(path(), QSettings::IniFormat);
    settings.remove("OperatorPasswords/Operator20");
  }
  const OperatorPasswords loaded = OperatorPasswordSettings::load();
  EXPECT_EQ(loaded[2], "77");
  EXPECT_EQ(loaded[19], "20");
  struct stat info {};
  ASSERT_EQ(stat(path().toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(OperatorPasswordSettingsTest, AnInvalidStoredValueIsReportedAndLeftAsItIs) {
  OperatorPasswordSettings::load();
  for (const char* bad : {"123", "", "ab", "-1", " 5"}) {
    SCOPED_TRACE(bad);
    storeRaw("Operator7", bad);
    try {
      OperatorPasswordSettings::load();
      ADD_FAILURE() << "accepted";
    } catch (const InvalidOperatorPassword& error) {
      EXPECT_EQ(error.operatorNumber(), 7);
      EXPECT_EQ(error.value(), bad);
    }
    QSettings settings(path(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("OperatorPasswords/Operator7").toString(), bad);
  }
}

}  // namespace
}  // namespace ks
