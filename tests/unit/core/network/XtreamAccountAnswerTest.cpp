#include "core/network/XtreamAccountAnswer.h"

#include <gtest/gtest.h>

TEST(XtreamAccountAnswer, ReadsAnAnswerAfterAByteOrderMarkOrAWarning) {
    const QByteArray answer = R"({"user_info":{"auth":1,"status":"Active","exp_date":"1746833038"}})";
    for (const QByteArray& body :
         {answer, QByteArray("\xEF\xBB\xBF") + answer,
          QByteArray("<b>Deprecated</b>: something in /x.php on line 3<br />\n") + answer}) {
        const XtreamAccountAnswer read = XtreamAccountAnswer::read(body);
        EXPECT_FALSE(read.unreadable) << body.toStdString();
        EXPECT_TRUE(read.hasUserInfo) << body.toStdString();
        EXPECT_EQ(read.status, "Active");
    }
    EXPECT_TRUE(XtreamAccountAnswer::read("<b>Warning</b>: down\n<html></html>").unreadable);
}
