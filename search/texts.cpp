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
        .site_not_answering = gbk("网站没有应答，请检查地址和端口"),
        .http_refusal_before = gbk("获取失败，网站拒绝了请求（HTTP "),
        .http_refusal_after = gbk("）"),
        .page_label_before = gbk("现正为第（"),
        .page_label_after = gbk("）页"),
        .searching = gbk("正在搜索……"),
        .fetching_before = gbk("正在获取第（"),
        .fetching_after = gbk("）页……"),
        .waiting_before = gbk("（"),
        .waiting_after = gbk("个等候）"),
        .no_results = gbk("没有找到结果"),
        .site_fell_through = gbk("已改用备用网站，见标题栏"),
        .site_moved = gbk("网站已迁址，新地址见标题栏"),
        .served_by_before = gbk("结果来自 "),
        .moved_to_before = gbk("网站已迁至 "),
        .resolving_two_dots = gbk("开始解析.."),
        .resolving_three_dots = gbk("开始解析..."),
        .resolving_one_dot = gbk("开始解析."),
        .magnet_opened = gbk("解析完毕，已经打开磁力链接"),
        .magnet_not_found = gbk("解析失败，未找到磁力链接"),
        .magnet_copied = gbk("解析完毕，已复制磁力链接"),
        .magnet_not_taken = gbk("没有程序打开磁力链接，已复制"),
        .address_other_scheme = gbk("下站地址不是http或https地址"),
        .address_bad_host = gbk("下站地址的主机名有误"),
        .address_bad_port = gbk("下站地址的端口有误"),
        .address_broken_character = gbk("下站地址含残缺的汉字"),
        .address_bad_international_host = gbk("下站地址的国际域名无效"),
        .torrent_fetch_failed = gbk("种子文件下载失败，请检查网络后重试"),
        .torrent_refusal_before = gbk("种子文件下载失败（HTTP "),
        .torrent_refusal_after = gbk("）"),
        .torrent_cut_short = gbk("种子文件没有下载完整，请重试"),
        .torrent_html_page = gbk("网站给的是网页，不是种子文件"),
        .torrent_too_large = gbk("文件过大，不是种子文件"),
        .torrent_malformed = gbk("下载的文件不是有效的种子文件"),
        .torrent_no_hash = gbk("无法计算种子文件的哈希值"),
        .torrent_opened = gbk("下载完毕，已经打开种子文件"),
        .torrent_not_taken = gbk("没有程序打开种子，已复制磁力链接"),
        .torrent_not_kept = gbk("种子文件无法保存，已复制磁力链接"),
        .site_said_before = gbk("网站答复："),
        .browser_check = gbk("网站要求先在浏览器里通过验证"),
        .rows_unreadable = gbk("找到了结果，但一条也读不出"),
        .page_given_up = gbk("网页异常复杂，已放弃读取"),
        .one_page_only = gbk("这个网站的结果只有一页"),
        .search_address_refused = gbk("网站定义给出的搜索地址不可用"),
        .new_version_message = gbk("已有新版本更新，请到下载地址下载。"),
    };
    return texts;
}

const ChoiceTexts& choice_texts() {
    static const ChoiceTexts texts{
        .set_site_item = gbk("设置搜索网站…"),
        .remember_item = gbk("记住搜索记录"),
        .forget_item = gbk("清除搜索记录"),
        .remember_kept_off_item = gbk("记住搜索记录（系统设置已关闭）"),
        .kept_keywords_name = gbk("搜索记录"),
        .site_dialog_title = gbk("设置搜索网站"),
        .site_prompt = gbk("搜索网站的地址（多个时每行一个）："),
        .site_needed = gbk("还没有设置搜索网站，请先设置，搜索随后开始。"),
        .site_from_command_line =
            gbk("现正使用命令行 --search-root 给出的网站，这里的设置在不带该选项时生效："),
        .site_from_environment =
            gbk("现正使用环境变量 CHENGLAN_SEARCH_ROOT 给出的网站，这里的设置在不设该变量时生效："),
        .site_refused = gbk("地址不可用："),
        .site_not_saved = gbk("未能保存："),
        .address_empty = gbk("地址是空的。"),
        .address_no_scheme = gbk("地址须以 http:// 或 https:// 开头。"),
        .address_meant_before = gbk("是不是要写 "),
        .address_meant_after = gbk(" ？"),
        .address_other_scheme = gbk("只能使用 http:// 或 https:// 开头的网址。"),
        .address_blank = gbk("地址中不能有空格、制表符或控制字符。"),
        .address_no_host = gbk("地址中缺少网站的主机名。"),
        .address_bad_ipv6_host =
            gbk("方括号只能括住一个 IPv6 地址（不带区域号），其后只能跟端口。"),
        .address_bad_port = gbk("端口须是 1 到 65535 之间的数字。"),
        .address_broken_character = gbk("主机名或用户名中有残缺的字符。"),
        .address_bad_international_host = gbk("主机名不是有效的域名。"),
        .settings_no_folder = gbk("找不到存放设置文件的文件夹（没有主目录）。"),
        .settings_not_a_file = gbk("设置文件的位置上是别的东西，不是文件。"),
        .settings_too_large = gbk("设置文件过大，不像是本程序的设置文件。"),
        .settings_no_permission = gbk("没有写入设置文件的权限。"),
        .settings_read_only = gbk("设置文件所在的磁盘只能读，不能写。"),
        .settings_disk_full = gbk("磁盘空间已满。"),
        .settings_locked = gbk("另一个窗口正在写入设置，请稍后再试。"),
        .settings_refused_before = gbk("系统拒绝写入（错误号 "),
        .settings_refused_after = gbk("）。"),
        .settings_file_before = gbk("设置文件："),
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

Text torrent_refusal_status(int status) {
    const WorkflowTexts& texts = workflow_texts();
    return texts.torrent_refusal_before + from_int(status) + texts.torrent_refusal_after;
}

// Counts the texts above, so that a text added to them is not left out of
// every_status_at_its_longest() by oversight: when this fails, list the new
// text there if the status label can show it, then count it here.
static_assert(sizeof(WorkflowTexts) == 56 * sizeof(Text));

Text site_said_status(std::string_view message) {
    std::string shown;
    std::size_t characters = 0;
    bool blank = false;
    for (std::size_t at = 0; at < message.size(); ++at) {
        const auto byte = static_cast<unsigned char>(message[at]);
        if (byte <= 0x20) {
            blank = !shown.empty();
            continue;
        }
        // A character begins at every byte that does not continue one.
        const bool begins = (byte & 0xC0U) != 0x80U;
        if (begins) {
            if (characters + (blank ? 1 : 0) >= site_said_characters) {
                shown += "\u2026";
                break;
            }
            if (blank) {
                shown += ' ';
                ++characters;
            }
            blank = false;
            ++characters;
        }
        shown += message[at];
    }
    return workflow_texts().site_said_before + utf8_to_gbk(Text(std::move(shown)));
}

std::vector<Text> every_status_at_its_longest() {
    const WorkflowTexts& texts = workflow_texts();
    return {
        texts.fetched,
        texts.double_click_hint,
        texts.fetch_failed,
        texts.site_not_found,
        texts.site_not_answering,
        http_refusal_status(longest_likely_http_status),
        page_label(longest_likely_page),
        with_waiting(texts.searching, longest_likely_waiting),
        with_waiting(fetching_page(longest_likely_page), longest_likely_waiting),
        texts.no_results,
        texts.site_fell_through,
        texts.site_moved,
        texts.resolving_two_dots,
        texts.resolving_three_dots,
        texts.resolving_one_dot,
        texts.magnet_opened,
        texts.magnet_not_found,
        texts.magnet_copied,
        texts.magnet_not_taken,
        texts.address_other_scheme,
        texts.address_bad_host,
        texts.address_bad_port,
        texts.address_broken_character,
        texts.address_bad_international_host,
        site_said_status("\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49\u6C49"
                         "\u6C49\u6C49\u6C49\u6C49"),
        texts.browser_check,
        texts.rows_unreadable,
        texts.page_given_up,
        texts.one_page_only,
        texts.search_address_refused,
        texts.torrent_fetch_failed,
        torrent_refusal_status(longest_likely_http_status),
        texts.torrent_cut_short,
        texts.torrent_html_page,
        texts.torrent_too_large,
        texts.torrent_malformed,
        texts.torrent_no_hash,
        texts.torrent_opened,
        texts.torrent_not_taken,
        texts.torrent_not_kept,
    };
}
