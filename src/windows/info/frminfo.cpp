#include "windows/info/frminfo.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/mpeginfo.h"
#include "platform/messagebox.h"
#include "platform/screen.h"
#include "playback/controller.h"
#include "playback/playback.h"
#include "playlist/clist.h"
#include "skin/skinfonts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace bw::info {

namespace {

// The dialog's design, in twips (15 a pixel at 96 DPI).
constexpr QSize kDesignSize{6270, 3000};
constexpr QRect kTextFile{120, 90, 6030, 300};
// Both panels lie at the same place below the path.
constexpr QRect kPanel{0, 480, 6270, 2520};

// In the MPEG panel: the edit boxes with their labels on the left, each of the first three
// with room for its ID3v2 note below it.
constexpr int kLabelLeft = 120, kLabelWidth = 600, kBoxLeft = 750, kBoxWidth = 2640;
constexpr int kBoxHeight = 270, kNoteHeight = 150;
constexpr int kSongnameTop = 30, kArtistTop = 450, kAlbumTop = 870, kCommentTop = 1290;
constexpr int kYearTop = 1650;
constexpr int kYearWidth = 600;
constexpr QRect kGenreLabel{1470, kYearTop, 600, kBoxHeight};
constexpr QRect kGenreList{2100, kYearTop - 15, 1290, 300};
constexpr QRect kSaveButton{kBoxLeft, 2070, 1230, 360};
constexpr QRect kCloseButton{2160, 2070, 1230, 360};
// The "MPEG 信息" frame on the right, its label pairs one below the other.
constexpr QRect kInfoFrame{3510, 0, 2640, 2460};
constexpr int kInfoTop = 270, kInfoRow = 210, kInfoNameLeft = 120, kInfoNameWidth = 1080;
constexpr int kInfoValueLeft = 1200, kInfoValueWidth = 1380;
// In the other panel: the size, and below it the rows of tag texts, captioned as the edit boxes.
constexpr QRect kFileSize{120, 120, 6030, 300};
constexpr QRect kOtherTags{0, 510, 6270, 900};
constexpr int kOtherRow = 300, kOtherValueWidth = 5400;

const QString kMpegCaption = QStringLiteral("MPEG 文件信息 & ID3 编辑器");
const QString kOtherCaption = QStringLiteral("文件信息");

// Keeps the text within its byte width in the legacy code page: a 16th Chinese character
// cannot be typed into a 30-byte box, and a paste is cut where it would pass the width, on a
// character boundary. What an edit put in lies just before the cursor; as little of it as needed
// is taken away again.
class LegacyByteLimit final : public QValidator {
public:
    LegacyByteLimit(int bytes, QObject* parent) : QValidator(parent), m_bytes(bytes) {}
    State validate(QString& input, int& pos) const override {
        if (legacyByteCount(input) <= m_bytes)
            return Acceptable;
        // The fewest characters before the cursor whose removal makes the text fit (the count
        // only falls as more go), found by halving: a pasted megabyte costs a few passes.
        const QString after = input.mid(pos);
        auto fitsKeeping = [&](qsizetype kept) {
            return legacyByteCount(input.left(kept) + after) <= m_bytes;
        };
        qsizetype low = 0, high = pos; // the longest prefix that fits lies in [low, high]
        if (!fitsKeeping(0))
            return Invalid;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (fitsKeeping(mid))
                low = mid;
            else
                high = mid - 1;
        }
        // Never half of a character made of two UTF-16 units.
        if (low > 0 && input.at(low - 1).isHighSurrogate())
            --low;
        input = input.left(low) + after;
        pos = int(low);
        return Acceptable;
    }

private:
    int m_bytes;
};

} // namespace

frmInfo::frmInfo(const windows::WindowContext& context, playback::Playback& playback,
                 QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_playback(playback), m_screen(context.screen) {
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(kOtherCaption);
    setFont(skin::normalFont(m_screen.twipsPerPixelX()));
    setFixedSize(kDesignSize.width() / m_screen.twipsPerPixelX(),
                 kDesignSize.height() / m_screen.twipsPerPixelY());
    buildControls();
}

frmInfo::~frmInfo() = default;

void frmInfo::buildControls() {
    const int tppX = m_screen.twipsPerPixelX();
    const int tppY = m_screen.twipsPerPixelY();
    const auto place = [tppX, tppY](QWidget* w, const QRect& twips) {
        w->setGeometry(twips.x() / tppX, twips.y() / tppY, twips.width() / tppX,
                       twips.height() / tppY);
    };
    const auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    const auto label = [&place](QWidget* parent, const QString& text, const QRect& twips) {
        auto* l = new QLabel(text, parent);
        place(l, twips);
        return l;
    };

    m_textFile = named(new QLineEdit(this), "TextFile");
    m_textFile->setReadOnly(true); // selectable and copied with Ctrl+C, never typed over
    place(m_textFile, kTextFile);

    m_picMpeg = named(new QWidget(this), "PicMpeg");
    place(m_picMpeg, kPanel);
    m_picOther = named(new QWidget(this), "PicOther");
    place(m_picOther, kPanel);

    const auto box = [&](const char* name, const QString& caption, int top, int width, int bytes,
                         const QString& tip) {
        label(m_picMpeg, caption, {kLabelLeft, top, kLabelWidth, kBoxHeight});
        auto* edit = named(new QLineEdit(m_picMpeg), name);
        place(edit, {kBoxLeft, top, width, kBoxHeight});
        edit->setToolTip(tip);
        edit->setValidator(new LegacyByteLimit(bytes, edit));
        return edit;
    };
    const QString tip30 = QStringLiteral("(≤30字节)");
    const int width = mediainfo::kId3v1TextWidth;
    m_songname =
        box("MpegSongname", QStringLiteral("标 题:"), kSongnameTop, kBoxWidth, width, tip30);
    m_artist = box("MpegArtist", QStringLiteral("演 唱:"), kArtistTop, kBoxWidth, width, tip30);
    m_album = box("MpegAlbum", QStringLiteral("专 辑:"), kAlbumTop, kBoxWidth, width, tip30);
    m_comment = box("MpegComment", QStringLiteral("备 注:"), kCommentTop, kBoxWidth, width, tip30);
    m_year = box("MpegYear", QStringLiteral("年 代:"), kYearTop, kYearWidth,
                 mediainfo::kId3v1YearWidth, QStringLiteral("(≤4字节)"));

    const auto note = [&](const char* name, int boxTop) {
        QLabel* l = named(
            label(m_picMpeg, QString(), {kBoxLeft, boxTop + kBoxHeight, kBoxWidth, kNoteHeight}),
            name);
        l->setFont(skin::smallFont(tppX));
        l->setForegroundRole(QPalette::PlaceholderText);
        l->hide();
        return l;
    };
    m_songnameNote = note("MpegSongnameV2", kSongnameTop);
    m_artistNote = note("MpegArtistV2", kArtistTop);
    m_albumNote = note("MpegAlbumV2", kAlbumTop);

    label(m_picMpeg, QStringLiteral("流 派:"), kGenreLabel);
    m_genre = named(new QComboBox(m_picMpeg), "MpegGenre");
    place(m_genre, kGenreList);
    m_genre->setEditable(false); // a choice from the list only
    m_genre->setToolTip(QStringLiteral("(流派)"));
    for (int genre = 0; genre < kGenreCount; ++genre)
        m_genre->addItem(mediainfo::GenreName(genre));

    m_cmdSave = named(new QPushButton(QStringLiteral("更新(&U)"), m_picMpeg), "cmdSave");
    place(m_cmdSave, kSaveButton);
    m_cmdSave->setDefault(true);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmInfo::Save);
    m_cmdClose = named(new QPushButton(QStringLiteral("关闭(&C)"), m_picMpeg), "cmdClose");
    place(m_cmdClose, kCloseButton);
    connect(m_cmdClose, &QPushButton::clicked, this, &QWidget::hide);

    auto* frame = new QGroupBox(QStringLiteral("MPEG 信息"), m_picMpeg);
    place(frame, kInfoFrame);
    const struct {
        const char* caption;
        const char* name;
        QLabel** value;
    } rows[] = {
        {"比特率  －", "MpegBitrate", &m_bitrate}, {"采样率  －", "MpegFrequency", &m_frequency},
        {"声道模式－", "MpegMode", &m_mode},       {"版本 －", "MpegVersion", &m_version},
        {"层  －", "MpegLayer", &m_layer},         {"CRC  －", "MpegCRC", &m_crc},
        {"原创－", "MpegOriginal", &m_original},   {"版权 －", "MpegCopyright", &m_copyright},
        {"强调－", "MpegEmphasis", &m_emphasis},   {"总长度  －", "MpegDuration", &m_duration},
    };
    int top = kInfoTop;
    for (const auto& row : rows) {
        label(frame, QString::fromUtf8(row.caption),
              {kInfoNameLeft, top, kInfoNameWidth, kInfoRow});
        *row.value = named(
            label(frame, QString(), {kInfoValueLeft, top, kInfoValueWidth, kInfoRow}), row.name);
        top += kInfoRow;
    }

    m_lblFileSize =
        named(label(m_picOther, QStringLiteral("无可用信息。"), kFileSize), "lblFileSize");
    m_otherTags = named(new QWidget(m_picOther), "OtherTags");
    place(m_otherTags, kOtherTags);
    const auto otherRow = [&](const char* name, const QString& caption, int row) {
        const int top = row * kOtherRow;
        label(m_otherTags, caption, {kLabelLeft, top, kLabelWidth, kBoxHeight});
        QLabel* value = named(
            label(m_otherTags, QString(), {kBoxLeft, top, kOtherValueWidth, kBoxHeight}), name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return value;
    };
    m_otherSongname = otherRow("OtherSongname", QStringLiteral("标 题:"), 0);
    m_otherArtist = otherRow("OtherArtist", QStringLiteral("演 唱:"), 1);
    m_otherAlbum = otherRow("OtherAlbum", QStringLiteral("专 辑:"), 2);
    m_otherTags->hide();
    m_picOther->hide();
}

void frmInfo::tellMissing(QWidget* owner, const QString& path) {
    m_playback.messageBoxes().show(
        owner, QStringLiteral("文件“") + path + QStringLiteral("”不存在。"), QStringLiteral("信息"),
        platform::MessageIcon::Information, platform::MessageButtons::Ok);
}

void frmInfo::ShowFileInfo(int index) {
    const QString path = m_playback.playlist().List(index);
    if (path.isEmpty())
        return;
    const core::MediaClass media = core::ClassifyMedia(path);
    m_index = index;
    m_textFile->setText(path);
    if (media.kind != core::MediaKind::Mpeg || media.isStream) {
        ShowPanel(5);
        return;
    }
    if (!core::FileExists(path)) {
        tellMissing(m_playback.dialogOwner(), path);
        return;
    }
    fillMpeg(path);
    ShowPanel(0);
}

void frmInfo::fillMpeg(const QString& path) {
    const mediainfo::Id3v1Tag tag = mediainfo::ReadId3v1(path);
    m_songname->setText(core::CleanText(tag.Title));
    m_artist->setText(core::CleanText(tag.Artist));
    m_album->setText(core::CleanText(tag.Album));
    m_year->setText(core::CleanText(tag.Year));
    m_comment->setText(core::CleanText(tag.Comment));
    m_genre->setCurrentIndex(genreListIndex(tag.Genre));
    m_loadedGenre = tag.Genre;

    const MpegLabelTexts texts = mpegLabelTexts(mediainfo::ReadMpegInfo(path));
    m_bitrate->setText(texts.bitrate);
    m_frequency->setText(texts.frequency);
    m_mode->setText(texts.mode);
    m_version->setText(texts.version);
    m_layer->setText(texts.layer);
    m_crc->setText(texts.crc);
    m_original->setText(texts.original);
    m_copyright->setText(texts.copyright);
    m_emphasis->setText(texts.emphasis);
    m_duration->setText(texts.duration);

    showTagNotes(path);
}

void frmInfo::showTagNotes(const QString& path) {
    using Tags = std::vector<mediainfo::TagTexts>;
    const Tags tags = m_tags ? m_tags(path) : Tags{};
    const auto show = [&tags](QLabel* note, QString mediainfo::ShownTexts::*field,
                              const QLineEdit* box) {
        note->setText(tagFieldText(tags, field, box->text()));
        note->setVisible(!note->text().isEmpty());
    };
    show(m_songnameNote, &mediainfo::ShownTexts::Title, m_songname);
    show(m_artistNote, &mediainfo::ShownTexts::Artist, m_artist);
    show(m_albumNote, &mediainfo::ShownTexts::Album, m_album);
}

void frmInfo::showOtherTags(const QString& path) {
    using Tags = std::vector<mediainfo::TagTexts>;
    const Tags tags = m_tags && !path.isEmpty() ? m_tags(path) : Tags{};
    m_otherSongname->setText(tagFieldText(tags, &mediainfo::ShownTexts::Title));
    m_otherArtist->setText(tagFieldText(tags, &mediainfo::ShownTexts::Artist));
    m_otherAlbum->setText(tagFieldText(tags, &mediainfo::ShownTexts::Album));
    m_otherTags->setVisible(!tags.empty());
}

void frmInfo::ShowPanel(int panel) {
    m_panel = panel;
    const bool mpeg = panel == 0;
    m_picMpeg->setVisible(mpeg);
    m_picOther->setVisible(!mpeg);
    if (mpeg) {
        setWindowTitle(kMpegCaption);
    } else {
        const QString path = m_textFile->text();
        const bool address = path.contains(QStringLiteral("://"));
        m_lblFileSize->setText(address ? QStringLiteral("网络协议。")
                                       : QStringLiteral("文件大小：") +
                                             fileSizeText(QFileInfo(path).size()));
        showOtherTags(address ? QString() : path);
        setWindowTitle(kOtherCaption);
    }
    m_textFile->setFocus();
    // Already on the screen (asked again from within its own loop): the new contents are enough.
    if (isVisible())
        return;
    applyTopMost();
    centreOnOwner();
    if (m_showsModally)
        exec();
    else
        show();
}

void frmInfo::applyTopMost() {
    const bool on = m_ownerTopMost && m_ownerTopMost();
    // Only while hidden: a change of layer makes a new native window.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) != on)
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void frmInfo::centreOnOwner() {
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    // The client area, placed as such: the frame the window manager adds is not known before
    // the first show.
    QRect client = geometry();
    client.moveCenter(owner->geometry().center());
    setGeometry(client);
}

void frmInfo::Save() {
    const QString path = m_textFile->text();
    if (core::ClassifyMedia(path).kind != core::MediaKind::Mpeg) {
        hide();
        return;
    }
    // Gone since the dialog opened: the tag cannot be written, which the user must know (the
    // writer itself only answers false for a file that is not there).
    if (!core::FileExists(path)) {
        tellMissing(this, path);
        return; // the edits stay, should the file come back
    }
    const QString artist = m_artist->text();
    const QString title = m_songname->text();
    // A genre the list has no entry for shows as the list's "Other"; unless the user chose
    // another, it stays the number it was.
    const int shown = m_genre->currentIndex();
    const quint8 genre = shown == genreListIndex(m_loadedGenre) ? m_loadedGenre : quint8(shown);
    if (!mediainfo::WriteId3v1(m_playback.messageBoxes(), path, artist, title, m_album->text(),
                               m_comment->text(), m_year->text(), genre, this))
        return; // the edits stay for another try
    m_playback.playlist().UpdateItem(m_index);
    playback::Controller& controller = m_playback.controller();
    if (path == controller.CurrentItem()) {
        // As a new entry starts: the title from its beginning, numbered as the list shows it.
        m_playback.status().restartTitle();
        controller.ShowTitle(QString::number(m_playback.playlist().CurrentIndex() + 1) +
                             QStringLiteral("．") + playback::MpegTitleName(path, artist, title));
    }
    hide();
}

void frmInfo::keyPressEvent(QKeyEvent* event) {
    // The size panel has nothing to confirm: Enter closes it as Escape does.
    if (m_panel != 0) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            hide();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace bw::info
