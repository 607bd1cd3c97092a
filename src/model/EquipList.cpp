#include "model/EquipList.h"

#include "core/GameFile.h"
#include "gui/MessageBox.h"

namespace tarvik {

void TEquipList::Add(const EquipRecord& rec, EquipNo no)
{
    nodes_.push_back(Node{rec, no});
}

bool TEquipList::First()
{
    if (nodes_.empty()) return false;
    cursor_ = 0;
    return true;
}

bool TEquipList::Next()
{
    if (cursor_ < 0 || cursor_ + 1 >= qsizetype(nodes_.size())) return false;
    ++cursor_;
    return true;
}

bool TEquipList::FindByName(const QString& name)
{
    for (qsizetype i = 0; i < qsizetype(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].rec.Name() == name) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

bool TEquipList::FindByNo(EquipNo no)
{
    for (qsizetype i = 0; i < qsizetype(nodes_.size()); ++i) {
        if (nodes_[size_t(i)].no == no) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

QString TEquipList::NameOf(EquipNo no)
{
    if (!FindByNo(no)) return QStringLiteral("none");
    return nodes_[size_t(cursor_)].rec.Name();
}

bool TEquipList::GetCurrent(EquipRecord& rec, EquipNo& no) const
{
    if (cursor_ < 0) return false;
    rec = nodes_[size_t(cursor_)].rec;
    no = nodes_[size_t(cursor_)].no;
    return true;
}

void ReadEquipment(const QString& path, TEquipList& list, bool& LoadFailed)
{
    if (LoadFailed) return;
    GameFile file;
    // The catalogue is only ever read, so a file we may only read (a game
    // directory without write permission) is fine.
    if (!file.openExisting(path, GameFile::Access::ReadOnly)) {
        MessageBox::show(QString::fromLatin1(kAppCaption),
                         QStringLiteral("Error reading File panzequp.eqp."),
                         MsgIcon::Exclamation, MsgButtons::Ok);
        LoadFailed = true;
        return;
    }
    constexpr qint64 HeaderSize = 52;
    file.seek(HeaderSize);
    // One buffer for every entry: a short last piece keeps the bytes of the
    // entry read before it, as the game's own files have always been read.
    EquipRecord buffer;
    EquipNo n = 1;
    while (!file.atEnd()) {
        const qint64 got = file.read(buffer.Data(), EquipRecord::Size);
        if (got <= 0) break; // the file shrank under us; nothing more to read
        list.Add(buffer, n);
        ++n;
    }
    file.close();
}

} // namespace tarvik
