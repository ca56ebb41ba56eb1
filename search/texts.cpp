// SPDX-FileCopyrightText: 2026 澄岚 developers <dev@chenglan.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search/texts.h"

#include "text/codepage.h"
#include "text/text_ops.h"

const WorkflowTexts& workflow_texts() {
    static const WorkflowTexts texts{
        .result_pattern = "<a href=\"(.*?)\">(.*?)</a></li><li>",
        .magnet_start = gbk("BTUP在线观看</a>\r\n<a href=\""),
        .magnet_end = gbk("\">磁力链接</a>"),
        .version_start = gbk("【墨川开始】"),
        .version_end = gbk("【墨川结束】"),
        .address_end = gbk("【墨川地址】"),
        .own_version = "1.5",
        .fetched = gbk("获取完毕"),
        .double_click_hint = gbk("双击表项 立即解析磁力链接"),
        .fetch_failed = gbk("获取失败，请检查网络后重试"),
        .site_not_found = gbk("获取失败，找不到该网站，请检查网站地址"),
        .site_not_answering = gbk("获取失败，网站没有应答，请检查网站地址和端口"),
        .http_refusal_before = gbk("获取失败，网站拒绝了请求（HTTP "),
        .http_refusal_after = gbk("）"),
        .page_label_before = gbk("现正为第（"),
        .page_label_after = gbk("）页"),
        .searching = gbk("正在搜索……"),
        .fetching_before = gbk("正在获取第（"),
        .fetching_after = gbk("）页……"),
        .waiting_before = gbk("，另有"),
        .waiting_after = gbk("个命令等候"),
        .no_results = gbk("没有找到结果"),
        .resolving_two_dots = gbk("开始解析.."),
        .resolving_three_dots = gbk("开始解析..."),
        .resolving_one_dot = gbk("开始解析."),
        .magnet_opened = gbk("解析完毕，已经打开磁力链接"),
        .magnet_not_found = gbk("解析失败，未找到磁力链接"),
        .magnet_copied = gbk("解析完毕，已复制磁力链接"),
        .magnet_not_taken = gbk("没有程序打开磁力链接，已复制"),
        .new_version_message = gbk("已有新版本更新，请到下载地址下载。"),
    };
    return texts;
}

Text page_label(int page) {
    const WorkflowTexts& texts = workflow_texts();
    return texts.page_label_before + from_int(page) + texts.page_label_after;
}

Text fetching_page(int page) {
    const WorkflowTexts& texts = workflow_texts();
    return texts.fetching_before + from_int(page) + texts.fetching_after;
}

Text with_waiting(const Text& busy, std::size_t waiting) {
    if (waiting == 0) return busy;
    const WorkflowTexts& texts = workflow_texts();
    return busy + texts.waiting_before + from_int(static_cast<int>(waiting)) + texts.waiting_after;
}

Text http_refusal_status(int status) {
    const WorkflowTexts& texts = workflow_texts();
    return texts.http_refusal_before + from_int(status) + texts.http_refusal_after;
}
