#!/usr/bin/python3
"""Writes the cross-promotion catalogue of the maker's other (fictional) games: the built-in copy
(assets/CrossPromotion/) with its offline icons and covers, and the downloadable copy's sources
(content/crosspromo/), which the build places in its content folder.

Run with Debian's python3 and python3-pil:  /usr/bin/python3 tools/crosspromo/make_catalogue.py
The art reuses the level pictures' bar pictures, so the catalogue matches the game's look.
"""
import math
import os
from xml.sax.saxutils import escape

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LANGS = ["en", "da", "nl", "fi", "fr", "de", "in", "it", "pt", "ru", "sr", "es", "sv", "tr", "uk"]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# name, icon art, two gradient colours, cover?, titles by language (brand words stay as they are)
GAMES = [
    ("harbour_lights", "content/bundles/Level7/bar/lantern.png", (40, 70, 120), (230, 150, 70), True,
     {"en": "Harbour Lights", "da": "Havnens lys", "nl": "Havenlichtjes", "fi": "Sataman valot", "fr": "Lumières du port",
      "de": "Hafenlichter", "in": "Cahaya Pelabuhan", "it": "Luci del porto", "pt": "Luzes do Porto",
      "ru": "Огни гавани", "sr": "Светла луке", "es": "Luces del puerto", "sv": "Hamnens ljus",
      "tr": "Liman Işıkları", "uk": "Вогні гавані"}),
    ("attic_secrets", "assets/Level3/bar/ship_in_a_bottle.png", (90, 50, 40), (220, 180, 120), True,
     {"en": "Attic Secrets", "da": "Loftets hemmeligheder", "nl": "Zoldergeheimen", "fi": "Ullakon salaisuudet",
      "fr": "Secrets du grenier", "de": "Dachbodengeheimnisse", "in": "Rahasia Loteng", "it": "Segreti in soffitta",
      "pt": "Segredos do Sótão", "ru": "Тайны чердака", "sr": "Тајне тавана", "es": "Secretos del desván",
      "sv": "Vindens hemligheter", "tr": "Tavan Arası Sırları", "uk": "Таємниці горища"}),
    ("garden_bloom", "assets/Level1/bar/strawberry.png", (60, 130, 70), (250, 210, 120), True,
     {"en": "Garden Bloom", "da": "Haven blomstrer", "nl": "Tuin in bloei", "fi": "Puutarhan kukinta",
      "fr": "Jardin en fleurs", "de": "Gartenblüte", "in": "Taman Bermekaran", "it": "Giardino in fiore",
      "pt": "Jardim em Flor", "ru": "Цветущий сад", "sr": "Башта у цвату", "es": "Jardín en flor",
      "sv": "Trädgård i blom", "tr": "Çiçekli Bahçe", "uk": "Квітучий сад"}),
    ("word_lantern", "assets/Level3/bar/old_book.png", (70, 40, 100), (240, 200, 110), False,
     {"en": "Word Lantern", "da": "Ordlygten", "nl": "Woordlantaarn", "fi": "Sanalyhty", "fr": "Lanterne à mots",
      "de": "Wortlaterne", "in": "Lentera Kata", "it": "Lanterna delle parole", "pt": "Lanterna de Palavras",
      "ru": "Фонарь слов", "sr": "Фењер речи", "es": "Farol de palabras", "sv": "Ordlyktan", "tr": "Kelime Feneri",
      "uk": "Ліхтар слів"}),
    ("tiny_express", "assets/Level3/bar/toy_train.png", (150, 40, 40), (250, 200, 90), False,
     {"en": "Tiny Express", "da": "Lille ekspres", "nl": "Mini-express", "fi": "Pikkupikajuna", "fr": "Petit express",
      "de": "Kleiner Express", "in": "Ekspres Mungil", "it": "Piccolo espresso", "pt": "Pequeno Expresso",
      "ru": "Маленький экспресс", "sr": "Мали експрес", "es": "Pequeño expreso", "sv": "Lilla expressen",
      "tr": "Minik Ekspres", "uk": "Маленький експрес"}),
    ("bakery_rush", "assets/Level1/bar/cupcake.png", (200, 90, 120), (255, 220, 180), False,
     {"en": "Bakery Rush", "da": "Travlt bageri", "nl": "Drukte in de bakkerij", "fi": "Leipomohässäkkä",
      "fr": "Pâtisserie en folie", "de": "Backstubentrubel", "in": "Toko Roti Sibuk", "it": "Corsa in pasticceria",
      "pt": "Correria na Padaria", "ru": "Пекарня в запарке", "sr": "Журба у пекари", "es": "Pastelería a tope",
      "sv": "Bagerirusch", "tr": "Fırında Telaş", "uk": "Пекарня поспішає"}),
    ("star_atlas", "assets/Level3/bar/globe.png", (20, 30, 70), (120, 160, 230), False,
     {"en": "Star Atlas", "da": "Stjerneatlas", "nl": "Sterrenatlas", "fi": "Tähtikartasto", "fr": "Atlas des étoiles",
      "de": "Sternenatlas", "in": "Atlas Bintang", "it": "Atlante delle stelle", "pt": "Atlas das Estrelas",
      "ru": "Звёздный атлас", "sr": "Звездани атлас", "es": "Atlas de estrellas", "sv": "Stjärnatlas",
      "tr": "Yıldız Atlası", "uk": "Зоряний атлас"}),
    ("owl_library", "content/bundles/Level6/bar/owl.png", (60, 45, 30), (200, 160, 90), False,
     {"en": "Owl Library", "da": "Uglens bibliotek", "nl": "Uilenbibliotheek", "fi": "Pöllökirjasto",
      "fr": "Bibliothèque du hibou", "de": "Eulenbibliothek", "in": "Perpustakaan Burung Hantu",
      "it": "Biblioteca del gufo", "pt": "Biblioteca da Coruja", "ru": "Совиная библиотека", "sr": "Совина библиотека",
      "es": "Biblioteca del búho", "sv": "Ugglans bibliotek", "tr": "Baykuş Kütüphanesi", "uk": "Совина бібліотека"}),
    ("sea_friends", "content/bundles/Level7/bar/dolphin.png", (20, 110, 150), (140, 220, 230), False,
     {"en": "Sea Friends", "da": "Havvenner", "nl": "Zeevriendjes", "fi": "Meren ystävät", "fr": "Amis de la mer",
      "de": "Meeresfreunde", "in": "Sahabat Laut", "it": "Amici del mare", "pt": "Amigos do Mar",
      "ru": "Морские друзья", "sr": "Морски пријатељи", "es": "Amigos del mar", "sv": "Havsvänner",
      "tr": "Deniz Dostları", "uk": "Морські друзі"}),
    ("tea_time_match", "assets/Level1/bar/teapot.png", (120, 70, 110), (240, 190, 200), False,
     {"en": "Tea Time Match", "da": "Tetid match", "nl": "Theetijd match", "fi": "Teehetken pari",
      "fr": "L'heure du thé", "de": "Teestunde", "in": "Waktu Minum Teh", "it": "L'ora del tè", "pt": "Hora do Chá",
      "ru": "Время чая", "sr": "Време за чај", "es": "La hora del té", "sv": "Tedags", "tr": "Çay Saati",
      "uk": "Час чаю"}),
]


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        for x in range(w):
            px[x, y] = c
    return img


def rounded_mask(size, radius):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, size[0] - 1, size[1] - 1], radius, fill=255)
    return m


def place_art(base, art_path, box, shadow=True):
    art = Image.open(os.path.join(ROOT, art_path)).convert("RGBA")
    bw, bh = box[2] - box[0], box[3] - box[1]
    scale = min(bw / art.width, bh / art.height)
    art = art.resize((max(1, int(art.width * scale)), max(1, int(art.height * scale))), Image.LANCZOS)
    x = box[0] + (bw - art.width) // 2
    y = box[1] + (bh - art.height) // 2
    if shadow:
        sh = Image.new("RGBA", art.size, (0, 0, 0, 0))
        sh.putalpha(art.getchannel("A").point(lambda a: a * 0.45))
        sh = sh.filter(ImageFilter.GaussianBlur(6))
        base.alpha_composite(sh, (x + 6, y + 10))
    base.alpha_composite(art, (x, y))


def make_icon(game, size=256):
    name, art, c1, c2, _, _ = game
    s = size * 2  # drawn large, scaled down for smooth edges
    bg = gradient((s, s), c2, c1).convert("RGBA")
    glow = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse([s * 0.12, s * 0.08, s * 0.88, s * 0.84], fill=(255, 255, 230, 90))
    bg.alpha_composite(glow.filter(ImageFilter.GaussianBlur(30)))
    place_art(bg, art, (int(s * 0.16), int(s * 0.14), int(s * 0.84), int(s * 0.86)))
    out = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    out.paste(bg, (0, 0), rounded_mask((s, s), int(s * 0.22)))
    ImageDraw.Draw(out).rounded_rectangle([3, 3, s - 4, s - 4], int(s * 0.22), outline=(70, 45, 30, 255), width=8)
    return out.resize((size, size), Image.LANCZOS)


def make_cover(game, size=(1024, 512)):
    name, art, c1, c2, _, titles = game
    w, h = size
    bg = gradient(size, c1, c2).convert("RGBA")
    # soft light rays behind the art
    rays = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(rays)
    cx, cy = int(w * 0.72), int(h * 0.5)
    for i in range(12):
        a = i * math.pi / 6
        d.polygon([(cx, cy), (cx + 900 * math.cos(a), cy + 900 * math.sin(a)),
                   (cx + 900 * math.cos(a + 0.18), cy + 900 * math.sin(a + 0.18))], fill=(255, 255, 255, 28))
    bg.alpha_composite(rays)
    place_art(bg, art, (int(w * 0.52), int(h * 0.1), int(w * 0.94), int(h * 0.9)))
    draw = ImageDraw.Draw(bg)
    font = ImageFont.truetype(FONT, 64)
    title = titles["en"]
    words = title.split(" ")
    lines = [" ".join(words[: (len(words) + 1) // 2]), " ".join(words[(len(words) + 1) // 2:])] if len(words) > 1 else [title]
    y = h // 2 - len(lines) * 40
    for line in lines:
        draw.text((60 + 4, y + 5), line, font=font, fill=(40, 25, 15, 160))
        draw.text((60, y), line, font=font, fill=(255, 248, 230, 255))
        y += 82
    return bg.convert("RGB")


def catalogue(icon_path, cover_path):
    out = ['<?xml version="1.0" encoding="utf-8"?>']
    attrs = ' version="1"'
    if icon_path:
        attrs += f' icon_path="{icon_path}" cover_path="{cover_path}"'
    out.append(f"<xml{attrs}>")
    for name, _, _, _, cover, titles in GAMES:
        out.append("  <app>")
        out.append(f"    <link_android>market://details?id=com.kestrova.{name}</link_android>")
        out.append(f"    <icon>{name}_icon</icon>")
        out.append(f"    <cover>{name + '_cover' if cover else ''}</cover>")
        out.append("    <gameTitle>")
        for lang in LANGS:
            out.append(f'      <language id="{lang}">{escape(titles[lang])}</language>')
        out.append("    </gameTitle>")
        out.append("  </app>")
    out.append("</xml>")
    return "\n".join(out) + "\n"


def main():
    builtin = os.path.join(ROOT, "assets", "CrossPromotion")
    icons = os.path.join(builtin, "OfflineIcons")
    covers = os.path.join(builtin, "OfflineCovers")
    remote = os.path.join(ROOT, "content", "crosspromo")
    for d in (icons, covers, os.path.join(remote, "Android")):
        os.makedirs(d, exist_ok=True)
    for game in GAMES:
        icon = make_icon(game)
        icon.save(os.path.join(icons, game[0] + "_icon.png"), optimize=True)
        icon.save(os.path.join(remote, "Android", game[0] + "_icon.png"), optimize=True)
        if game[4]:
            cover = make_cover(game)
            cover.save(os.path.join(covers, game[0] + "_cover.jpg"), quality=88)
            cover.save(os.path.join(remote, "Android", game[0] + "_cover.jpg"), quality=88)
    with open(os.path.join(builtin, "CrossPromotionData.xml"), "w", encoding="utf-8") as f:
        f.write(catalogue(None, None))
    # The build fills in the base address (content/CMakeLists.txt).
    with open(os.path.join(remote, "CrossPromotionData.xml.in"), "w", encoding="utf-8") as f:
        f.write(catalogue("@SEEKSCAPE_CROSSPROMO_BASE@", "@SEEKSCAPE_CROSSPROMO_BASE@"))
    # A contact sheet to look at.
    sheet = Image.new("RGB", (1024 + 40 + 5 * 140, 560), (245, 238, 225))
    for i, game in enumerate(GAMES):
        ic = make_icon(game, 128)
        sheet.paste(ic, (1064 + (i % 5) * 140, 20 + (i // 5) * 150), ic)
    sheet.paste(make_cover(GAMES[0]).resize((1024, 512)), (20, 20))
    sheet.save(os.path.join(os.path.dirname(__file__), "contact-sheet.png"))


if __name__ == "__main__":
    main()
