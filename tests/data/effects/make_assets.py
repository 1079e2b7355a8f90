#!/usr/bin/env python3
"""Writes the small test assets of the effects tests: a particle, a particle system, and an
armature with its atlas. Run from this folder; the outputs are committed."""
import json, math, struct, zlib


def png(path, w, h, pixel):
    rows = b''.join(b'\x00' + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


# A soft white disc for particles.
def spark(x, y):
    d = math.hypot(x - 7.5, y - 7.5) / 8
    a = max(0.0, 1 - d) ** 1.5
    return (255, 255, 255, int(round(a * 255)))
png('spark.png', 16, 16, spark)

burst = {
    'maxParticles': ('integer', 200), 'duration': ('real', 0.1), 'emitterType': ('integer', 0),
    'particleLifespan': ('real', 0.8), 'particleLifespanVariance': ('real', 0.2),
    'angle': ('real', 90), 'angleVariance': ('real', 180),
    'speed': ('real', 120), 'speedVariance': ('real', 30),
    'sourcePositionx': ('real', 10), 'sourcePositiony': ('real', 20),
    'sourcePositionVariancex': ('real', 4), 'sourcePositionVariancey': ('real', 4),
    'gravityx': ('real', 0), 'gravityy': ('real', -150),
    'radialAcceleration': ('real', 0), 'radialAccelVariance': ('real', 0),
    'tangentialAcceleration': ('real', 30), 'tangentialAccelVariance': ('real', 0),
    'startParticleSize': ('real', 14), 'startParticleSizeVariance': ('real', 4),
    'finishParticleSize': ('real', 4), 'finishParticleSizeVariance': ('real', 0),
    'rotationStart': ('real', 0), 'rotationStartVariance': ('real', 0),
    'rotationEnd': ('real', 0), 'rotationEndVariance': ('real', 0),
    'startColorRed': ('real', 1), 'startColorGreen': ('real', 0.8), 'startColorBlue': ('real', 0.3),
    'startColorAlpha': ('real', 1),
    'startColorVarianceRed': ('real', 0), 'startColorVarianceGreen': ('real', 0.2),
    'startColorVarianceBlue': ('real', 0.2), 'startColorVarianceAlpha': ('real', 0),
    'finishColorRed': ('real', 1), 'finishColorGreen': ('real', 0.2), 'finishColorBlue': ('real', 0.1),
    'finishColorAlpha': ('real', 0.2),
    'finishColorVarianceRed': ('real', 0), 'finishColorVarianceGreen': ('real', 0),
    'finishColorVarianceBlue': ('real', 0), 'finishColorVarianceAlpha': ('real', 0),
    'blendFuncSource': ('integer', 770), 'blendFuncDestination': ('integer', 1),
    'textureFileName': ('string', 'spark.png'),
}
with open('burst.plist', 'w') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n')
    for key in sorted(burst):
        kind, value = burst[key]
        f.write(f'    <key>{key}</key>\n    <{kind}>{value}</{kind}>\n')
    f.write('</dict>\n</plist>\n')

# Armature atlas: "arm/body.png" 20x40 (blue with a light top), "arm/hand.png" 12x12 (red,
# stored rotated), "arm/star.png" 16x16 (yellow diamond); a 64x32 texture.
def atlas(x, y):
    if 0 <= x < 20 and 0 <= y < 40 - 8:  # body, rows 0..31 (trimmed to 20 x 32 shown at 20 x 32)
        return (60, 90, 220, 255) if y >= 6 else (170, 190, 255, 255)
    if 24 <= x < 36 and 0 <= y < 12:  # hand: left half dark red, right half bright (rotated store)
        return (150, 20, 20, 255) if x < 30 else (250, 80, 80, 255)
    if 40 <= x < 56 and 0 <= y < 16:
        dx, dy = abs(x - 47.5), abs(y - 7.5)
        return (250, 220, 40, 255) if dx + dy <= 8 else (0, 0, 0, 0)
    return (0, 0, 0, 0)
png('arm.png', 64, 32, atlas)

frames = {
    'arm/body.png': ('{{0,0},{20,32}}', '{0,0}', False, '{20,32}', '{{0,0},{20,32}}'),
    'arm/hand.png': ('{{24,0},{12,12}}', '{0,0}', True, '{12,12}', '{{0,0},{12,12}}'),
    'arm/star.png': ('{{40,0},{16,16}}', '{0,0}', False, '{16,16}', '{{0,0},{16,16}}'),
}
with open('arm.plist', 'w') as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n    <key>frames</key>\n    <dict>\n')
    for name, (frame, offset, rotated, source, color_rect) in frames.items():
        f.write(f'        <key>{name}</key>\n        <dict>\n'
                f'            <key>frame</key><string>{frame}</string>\n'
                f'            <key>offset</key><string>{offset}</string>\n'
                f'            <key>rotated</key><{"true" if rotated else "false"}/>\n'
                f'            <key>sourceColorRect</key><string>{color_rect}</string>\n'
                f'            <key>sourceSize</key><string>{source}</string>\n        </dict>\n')
    f.write('    </dict>\n    <key>metadata</key>\n    <dict>\n'
            '        <key>format</key><integer>2</integer>\n'
            '        <key>size</key><string>{64,32}</string>\n'
            '        <key>textureFileName</key><string>arm.png</string>\n    </dict>\n</dict>\n</plist>\n')

armature = {
    'version': 1, 'name': 'waver', 'frameRate': 60, 'atlases': ['arm.plist'],
    'armature': {'bones': [
        {'name': 'body', 'parent': '', 'display': 'arm/body.png', 'x': 0, 'y': 0,
         'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255},
        {'name': 'arm', 'parent': 'body', 'display': '', 'x': 10, 'y': 10,
         'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255},
        {'name': 'hand', 'parent': 'arm', 'display': 'arm/hand.png', 'x': 14, 'y': 0,
         'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255},
        {'name': 'star', 'parent': '', 'display': 'arm/star.png', 'x': 0, 'y': 30,
         'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255},
    ]},
    'movements': [
        {'name': 'Animation1', 'duration': 40, 'loop': False,
         'tracks': {
             'arm': [{'frame': 0, 'x': 10, 'y': 10, 'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255, 'tween': True},
                     {'frame': 20, 'x': 10, 'y': 10, 'scaleX': 1, 'scaleY': 1, 'rotation': -90, 'opacity': 255, 'tween': True},
                     {'frame': 40, 'x': 10, 'y': 10, 'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255, 'tween': True}],
             'star': [{'frame': 0, 'x': 0, 'y': 30, 'scaleX': 0.5, 'scaleY': 0.5, 'rotation': 0, 'opacity': 0, 'tween': True},
                      {'frame': 10, 'x': 0, 'y': 30, 'scaleX': 1.5, 'scaleY': 1.5, 'rotation': 45, 'opacity': 255, 'tween': False},
                      {'frame': 30, 'x': -10, 'y': 30, 'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 128, 'tween': True,
                       'display': 'arm/hand.png'},
                      {'frame': 40, 'x': -10, 'y': 30, 'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 128, 'tween': True}],
         },
         'events': [{'frame': 20, 'name': 'wave'}, {'frame': 39, 'name': 'end'}]},
        {'name': 'Loop', 'duration': 10, 'loop': True,
         'tracks': {'body': [{'frame': 0, 'x': 0, 'y': 0, 'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255, 'tween': True},
                             {'frame': 10, 'x': 10, 'y': 0, 'scaleX': 1, 'scaleY': 1, 'rotation': 0, 'opacity': 255, 'tween': True}]},
         'events': [{'frame': 5, 'name': 'half'}]},
    ],
}
with open('waver.ExportJson', 'w') as f:
    json.dump(armature, f, indent=1)
    f.write('\n')
