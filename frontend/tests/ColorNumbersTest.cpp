#include <QtTest>
#include "frontend/ColorNumbers.h"
class ColorNumbersTest : public QObject { Q_OBJECT private slots: void t() {} };
QTEST_MAIN(ColorNumbersTest)
#include "ColorNumbersTest.moc"
