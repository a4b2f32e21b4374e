#version 330 core
in vec3 worldNormal;
in vec4 baseColour;
uniform vec4 ambient;
uniform vec4 lightDiffuse[4];
uniform vec4 lightDirection[4];
uniform float lightCount;
uniform vec4 tint;
uniform float alpha;
out vec4 fragColour;
void main()
{
    vec3 n = normalize(worldNormal);
    vec3 light = ambient.rgb;
    for (int i = 0; i < 4; ++i) {
        if (float(i) >= lightCount)
            break;
        // Both sides lit: file normals do not always face outwards.
        light += lightDiffuse[i].rgb * abs(dot(n, -normalize(lightDirection[i].xyz)));
    }
    vec3 rgb = baseColour.rgb * min(light * 1.6, vec3(1.2));
    rgb = mix(rgb, tint.rgb, tint.a);
    fragColour = vec4(min(rgb, vec3(1.0)), baseColour.a * alpha);
}
