#version 330 core
// Lit by the scene's ambient and directional lights as the pass's surface
// colours say; the pass defaults (white ambient and diffuse, no specular or
// emission) draw the body colour as it is.
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 baseColour;
uniform vec4 ambient;
uniform vec4 lightDiffuse[4];
uniform vec4 lightSpecular[4];
uniform vec4 lightDirection[4];
uniform float lightCount;
uniform vec4 surfaceAmbient;
uniform vec4 surfaceDiffuse;
uniform vec4 surfaceSpecular;
uniform vec4 surfaceEmissive;
uniform float surfaceShininess;
uniform vec4 cameraPosition;
uniform vec4 tint;
uniform float alpha;
out vec4 fragColour;
void main()
{
    vec3 n = normalize(worldNormal);
    vec3 toEye = normalize(cameraPosition.xyz - worldPosition);
    vec3 light = ambient.rgb * surfaceAmbient.rgb;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (float(i) >= lightCount)
            break;
        vec3 toLight = -normalize(lightDirection[i].xyz);
        // Both sides lit: file normals do not always face outwards.
        light += lightDiffuse[i].rgb * surfaceDiffuse.rgb * abs(dot(n, toLight));
        float facing = abs(dot(n, normalize(toLight + toEye)));
        shine += lightSpecular[i].rgb * surfaceSpecular.rgb * pow(facing, max(surfaceShininess, 1.0));
    }
    vec3 rgb = baseColour.rgb * min(light * 1.6, vec3(1.2)) + shine + surfaceEmissive.rgb;
    rgb = mix(rgb, tint.rgb, tint.a);
    fragColour = vec4(min(rgb, vec3(1.0)), baseColour.a * alpha);
}
